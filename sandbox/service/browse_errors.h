// Errors of the Browse API in eBay's JSON shape:
//   {"errors":[{"errorId":…,"domain":…,"category":…,"message":…,"longMessage":…}]}
// with the HTTP status eBay's contract lists them under. The codes it lists under 200 are no
// refusals: the search is answered, without what the code names, and the entry goes into the
// answer's "warnings".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

struct BrowseError {
  int Status = 400;  // 200: a warning of an answered search
  int ErrorId = 0;
  std::string Domain = "API_BROWSE";
  std::string Category = "REQUEST";
  std::string Message;
  std::vector<std::pair<std::string, std::string>> Parameters;  // name, value
};

// 401: the Authorization header carries no token the service issued, or one that has expired.
BrowseError InvalidAccessToken();
// 400 12001: neither keywords nor a category.
BrowseError MissingQuery();
// 200 12002: a filter whose value the service cannot read ("price", "conditionIds", ...).
BrowseError InvalidFilterValue(std::string_view filterName);
// 200 12003: a seller of the sellers filter that does not exist.
BrowseError InvalidSeller();
// 400 12004, 12005, 12006, 12007, 12029, 12515: the paging values.
BrowseError NegativeOffset();
BrowseError OffsetNotInteger();
BrowseError LimitOutOfRange();
BrowseError LimitNotInteger();
BrowseError OffsetBeyondLimit();
BrowseError OffsetNotMultipleOfLimit();
// 200 12008: a sort value the service does not know.
BrowseError InvalidSort();
// 200 12009: a category id that is no number or names no category.
BrowseError InvalidCategoryIds();
// 200 12010: local pick-up filters incomplete or invalid.
BrowseError IncompletePickupFilters();
// 200 12012: a price range without a currency.
BrowseError PriceWithoutCurrency();
// 200 12014: sellerAccountTypes on a marketplace where eBay does not know the account type.
BrowseError SellerAccountTypesNotSupported(std::string_view marketplaceId, std::string_view supported);
// 200 12016: a fieldgroups value the service does not know.
BrowseError InvalidFieldgroups(std::string_view fieldgroups);
// 400 12032: more than 250 names in a sellers or excludeSellers filter.
BrowseError TooManySellers();
// 409 12013: a top-level category without keywords.
BrowseError TopLevelCategoryBrowsing();
// 409 12019: a marketplace the service does not serve.
BrowseError UnsupportedMarketplace(std::string_view marketplaceId, std::string_view supported);
// 400 12516: searchInDescription with a one-character query.
BrowseError QueryTooShortForDescription();
// An error id of the caller's choice (fault injection): 500 for eBay's internal error 12000,
// 400 otherwise.
BrowseError InjectedBrowseError(int errorId);

// {"errors":[…]}: the body of an error answer.
std::string WriteBrowseErrors(const BrowseError& error);

class JsonWriter;
// One entry of an "errors" or "warnings" array.
void WriteBrowseErrorEntry(JsonWriter& json, const BrowseError& error);

}  // namespace sandbox
