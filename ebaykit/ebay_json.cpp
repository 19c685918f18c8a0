// simdjson's DOM parser is used throughout: Debian's library chooses the fastest kernel of the
// processor at run time for it, while its on-demand front end is compiled into the caller and
// falls back to the portable kernel unless the whole program is built for a newer processor.
#include "ebaykit/ebay_json.h"

#include <simdjson.h>

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// The top-level object of `body`, parsed by the calling thread's parser; false on any JSON error.
bool TopObject(std::string_view body, object& top) {
  thread_local simdjson::dom::parser parser;  // keeps its buffers from call to call
  return parser.parse(body.data(), body.size(), true).get(top) == simdjson::SUCCESS;
}

std::string TextOf(element value) {
  std::string_view text;
  if (value.get(text) == simdjson::SUCCESS) return std::string(text);
  if (value.is_number()) return simdjson::minify(value);
  return {};
}

}  // namespace

bool ReadFirstRestError(std::string_view body, std::string_view listName, std::string& code, std::string& message) {
  object top;
  if (!TopObject(body, top)) return false;
  simdjson::dom::array list;
  if (top.at_key(listName).get(list) != simdjson::SUCCESS) return false;
  for (element entry : list) {
    object fields;
    if (entry.get(fields) != simdjson::SUCCESS) return false;
    element value;
    code = fields.at_key("errorId").get(value) == simdjson::SUCCESS ? TextOf(value) : std::string();
    message = fields.at_key("message").get(value) == simdjson::SUCCESS ? TextOf(value) : std::string();
    return true;
  }
  return false;
}

bool IsJsonObject(std::string_view body) {
  object top;
  return TopObject(body, top);
}

bool ReadOAuthTokenAnswer(std::string_view body, std::string& accessToken, int64_t& expiresInSeconds) {
  object top;
  if (!TopObject(body, top)) return false;
  std::string_view token;
  if (top.at_key("access_token").get(token) != simdjson::SUCCESS || token.empty()) return false;
  if (top.at_key("expires_in").get(expiresInSeconds) != simdjson::SUCCESS) return false;
  accessToken = std::string(token);
  return true;
}

bool ReadOAuthErrorAnswer(std::string_view body, std::string& error, std::string& description) {
  object top;
  if (!TopObject(body, top)) return false;
  element value;
  if (top.at_key("error").get(value) != simdjson::SUCCESS) return false;
  error = TextOf(value);
  description = top.at_key("error_description").get(value) == simdjson::SUCCESS ? TextOf(value) : std::string();
  return true;
}
