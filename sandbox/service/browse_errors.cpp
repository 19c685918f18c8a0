/*
 * Builds the Browse API's errors with their ids, messages and HTTP statuses, and writes them as
 * JSON. Request fills the fields every error shares and keeps BrowseError's default domain and
 * category; some constructors then change the domain or category or attach name-value parameters.
 * WriteBrowseErrorEntry writes one entry as an object; WriteBrowseErrors wraps a single entry in
 * an "errors" array for the body of a refusal. Errors built with status 200 are meant to be
 * written as warnings of an answered search rather than sent as refusals.
 */
#include "sandbox/service/browse_errors.h"

#include "sandbox/service/json_writer.h"

namespace sandbox {
namespace {

// Status defaults to 400; warnings pass 200 and the few 401, 409 and 500 errors pass their own.
BrowseError Request(int errorId, std::string message, int status = 400) {
  BrowseError error;
  error.Status = status;
  error.ErrorId = errorId;
  error.Message = std::move(message);
  return error;
}

}  // namespace

// Only this error uses the OAuth domain; WriteBrowseErrorEntry recognises its id 1001 to write a
// different long message.
BrowseError InvalidAccessToken() {
  BrowseError error = Request(1001, "Invalid access token", 401);
  error.Domain = "OAuth";
  return error;
}

BrowseError MissingQuery() {
  return Request(12001, "The call must have a valid 'q', 'category_ids', 'epid' or 'gtin' query parameter.");
}

// The filter name appears in the message and again as the "filterName" parameter: "price" gives
// "The price value is invalid. ..." with filterName price.
BrowseError InvalidFilterValue(std::string_view filterName) {
  BrowseError error = Request(12002,
                              "The " + std::string(filterName) +
                                  " value is invalid. For the valid values, refer to the API call documentation.",
                              200);
  error.Parameters.emplace_back("filterName", filterName);
  return error;
}

BrowseError InvalidSeller() {
  return Request(12003, "A seller 'username' provided in the request filters is invalid.", 200);
}
BrowseError NegativeOffset() { return Request(12004, "The 'offset' value cannot be negative."); }
BrowseError OffsetNotInteger() { return Request(12005, "The 'offset' value must be an integer."); }
BrowseError LimitOutOfRange() { return Request(12006, "The 'limit' value should be between 1 and 200 (inclusive)."); }
BrowseError LimitNotInteger() { return Request(12007, "The 'limit' value must be an integer value."); }

// A 400 refusal for an offset of 10,000 or more.
BrowseError OffsetBeyondLimit() {
  return Request(12029,
                 "The maximum number of listings that can be retrieved is 10,000, so your offset value must be less "
                 "than 10,000. If 10,000 or more listings are matching your search criteria, consider narrowing the "
                 "scope of your search.");
}

BrowseError OffsetNotMultipleOfLimit() {
  return Request(12515, "The 'offset' value must be either zero or a multiple of the 'limit' value.");
}

BrowseError InvalidSort() {
  return Request(12008, "The 'sort' value is invalid. For the valid values, refer to the API call documentation.", 200);
}

// A warning, not a refusal: the search goes on without the category.
BrowseError InvalidCategoryIds() { return Request(12009, "The 'category_ids' query parameter is invalid.", 200); }

BrowseError IncompletePickupFilters() {
  return Request(12010,
                 "There are four filters required for local pickup. 'pickupPostalCode','pickupCountry',"
                 "'pickupRadiusUnit','pickupRadius'. One or more is missing or invalid.",
                 200);
}

BrowseError PriceWithoutCurrency() {
  return Request(12012, "A valid 'price' filter and a valid 'priceCurrency' filter is necessary to filter based on price.",
                 200);
}

// Category BUSINESS, and the message lists whatever `supported` text the caller passes; the
// marketplace id is also a parameter.
BrowseError SellerAccountTypesNotSupported(std::string_view marketplaceId, std::string_view supported) {
  BrowseError error = Request(12014,
                              "The 'sellerAccountTypes' filter is not supported for the marketplace " +
                                  std::string(marketplaceId) + ". Valid marketplaces are: " + std::string(supported),
                              200);
  error.Category = "BUSINESS";
  error.Parameters.emplace_back("marketplaceId", marketplaceId);
  return error;
}

// The rejected value appears in the message and as the "fieldgroups" parameter.
BrowseError InvalidFieldgroups(std::string_view fieldgroups) {
  BrowseError error = Request(12016,
                              "The 'fieldgroups' value " + std::string(fieldgroups) +
                                  " is invalid. For the valid values, refer to the API call reference documentation",
                              200);
  error.Parameters.emplace_back("fieldgroups", fieldgroups);
  return error;
}

BrowseError TooManySellers() {
  return Request(12032,
                 "The number of sellers in the filter has exceeded the limit. Please reduce the number of sellers to "
                 "250 or fewer.");
}

// A 409 conflict in category BUSINESS rather than a 400 request error.
BrowseError TopLevelCategoryBrowsing() {
  BrowseError error = Request(
      12013,
      "Top level category browsing is not allowed. Please provide keywords or more filters for the applied top level "
      "category.",
      409);
  error.Category = "BUSINESS";
  return error;
}

// Also 409 and BUSINESS; the supported list is written with a space before the final full stop.
BrowseError UnsupportedMarketplace(std::string_view marketplaceId, std::string_view supported) {
  BrowseError error = Request(12019,
                              "Currently, the " + std::string(marketplaceId) +
                                  " marketplace is not supported. The supported Marketplaces are: " +
                                  std::string(supported) + " .",
                              409);
  error.Category = "BUSINESS";
  error.Parameters.emplace_back("marketplaceId", marketplaceId);
  return error;
}

BrowseError QueryTooShortForDescription() {
  // The message holds multi-byte characters spelled as hex escapes; an edit must keep each escape
  // sequence whole.
  return Request(12516, "The \xE2\x80\x98q\xE2\x80\x99 value is invalid. It must be longer than one character when using "
                        "the \xE2\x80\x98searchInDescription\xE2\x80\x99 filter.");
}

// Only 12000 gets eBay's internal-error message, status 500 and category APPLICATION; any other id
// gets a generic message with the 400 default of Request.
BrowseError InjectedBrowseError(int errorId) {
  if (errorId == 12000) {
    BrowseError error = Request(
        12000, "There was a problem with an eBay internal system or process. Contact eBay developer support for assistance.",
        500);
    error.Category = "APPLICATION";
    return error;
  }
  return Request(errorId, "Error " + std::to_string(errorId) + " injected by the sandbox.");
}

void WriteBrowseErrorEntry(JsonWriter& json, const BrowseError& error) {
  json.BeginObject()
      .Member("errorId", error.ErrorId)
      .Member("domain", error.Domain)
      .Member("category", error.Category)
      .Member("message", error.Message);
  // The long message repeats the message for every error except 1001, which points at the
  // Authorization header.
  if (error.ErrorId == 1001) {
    json.Member("longMessage", "Invalid access token. Check the value of the Authorization HTTP request header.");
  } else {
    json.Member("longMessage", error.Message);
  }
  // The "parameters" key is written only when there are parameters; entries without them have no
  // such key.
  if (!error.Parameters.empty()) {
    json.Key("parameters").BeginArray();
    for (const auto& [name, value] : error.Parameters)
      json.BeginObject().Member("name", name).Member("value", value).EndObject();
    json.EndArray();
  }
  json.EndObject();
}

// A refusal body always holds exactly one error entry.
std::string WriteBrowseErrors(const BrowseError& error) {
  JsonWriter json;
  json.BeginObject().Key("errors").BeginArray();
  WriteBrowseErrorEntry(json, error);
  json.EndArray().EndObject();
  return json.Take();
}

}  // namespace sandbox
