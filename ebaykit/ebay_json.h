// The few things the kit itself reads from the JSON answers of eBay's REST services: the error
// and warning lists, and the answer of the OAuth token service. The search pages are read into
// result rows by the search engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first entry of the list `listName` ("errors" or "warnings") of a REST answer:
// {"errors":[{"errorId":12001,"message":"..."}]}. False when the body is no JSON object or the
// list is absent or empty; a missing id or message reads as empty.
bool ReadFirstRestError(std::string_view body, std::string_view listName, std::string& code, std::string& message);

// A JSON object at the top level, whatever it holds.
bool IsJsonObject(std::string_view body);

// The token service's answer {"access_token":"...","expires_in":7200,"token_type":"..."};
// false when the token or its lifetime is missing.
bool ReadOAuthTokenAnswer(std::string_view body, std::string& accessToken, int64_t& expiresInSeconds);

// The token service's error {"error":"invalid_client","error_description":"..."}.
bool ReadOAuthErrorAnswer(std::string_view body, std::string& error, std::string& description);
