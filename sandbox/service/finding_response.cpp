/*
 * Builds findItemsAdvanced answer documents through the generated response class and
 * WriteAnswerDocument. Result and failure documents share the same head: the ack, at most one
 * error, the service version and a timestamp. A result document adds the search result with one
 * item for each listing on the page, the pagination numbers and a browse address for the same
 * search. For an empty page, the searchResult element is inserted into the text after serialising.
 */
#include "sandbox/service/finding_response.h"

#include "ebaykit/xeno_xml.h"
#include "sandbox/service/answer_document.h"
#include "sandbox/service/ebay_texts.h"
#include "sandbox/service/finding_headers.h"

namespace sandbox {
namespace {

constexpr const char* kRootName = "findItemsAdvancedResponse";

void FillError(const FindingError& error, TeBayF_ErrorData& out) {
  out.errorId()->SetValue(error.ErrorId);
  out.domain()->SetValue(error.Domain);
  out.severity()->SetValue(error.Severity);
  out.category()->SetValue(error.Category);
  out.message()->SetValue(error.Message);
  out.subdomain()->SetValue(error.Subdomain);
  // Parameter names are numbered from 1, so the first parameter is Param1 and the second is
  // Param2.
  for (size_t i = 0; i < error.Parameters.size(); ++i) {
    TeBayF_ErrorParameter* parameter = out.parameter()->New();
    parameter->SetValue(error.Parameters[i]);
    parameter->_name()->SetValue("Param" + std::to_string(i + 1));
  }
}

void FillHead(TeBayF_FindItemsAdvancedResponse& out, const std::string& ack, const FindingError* error,
              UtcMillis now) {
  out.ack()->SetValue(ack);
  // Each call adds a new error element inside errorMessage. Both callers pass at most one error.
  if (error) FillError(*error, *out.errorMessage()->error()->New());
  out.version()->SetValue(kFindingVersion);
  out.timestamp()->SetW3CStringValue(FormatIsoUtc(now));
}

// An exact, case-sensitive match against the requested output selectors.
bool Selected(const SearchRequest& request, std::string_view selector) {
  for (const std::string& s : request.OutputSelectors)
    if (s == selector) return true;
  return false;
}

std::string ItemSearchUrl(const SearchRequest& request, const PageWindow& page, const Marketplace& site) {
  std::string url = "https://" + std::string(site.Host) + "/sch/i.html?_nkw=" + UrlEncode(request.Keywords);
  // Only the first category id goes into the address. Any further ids are left out.
  if (!request.CategoryIds.empty()) url += "&_sacat=" + UrlEncode(request.CategoryIds.front());
  url += "&_ddo=1&_ipg=" + std::to_string(page.EntriesPerPage) + "&_pgn=" + std::to_string(page.PageNumber);
  return url;
}

void FillPagination(const PageWindow& page, TeBayF_PaginationOutput& out) {
  out.pageNumber()->SetValue(page.PageNumber);
  out.entriesPerPage()->SetValue(page.EntriesPerPage);
  // The counts are narrowed to 32 bits because the pagination output fields take int32 values.
  out.totalPages()->SetValue(static_cast<int32_t>(page.TotalPages));
  out.totalEntries()->SetValue(static_cast<int32_t>(page.TotalEntries));
}

std::string Serialise(const TeBayF_FindItemsAdvancedResponse& response) {
  return WriteAnswerDocument(response, kRootName, kFindingNamespace);
}

// The kit leaves out an element whose only content is an attribute; eBay writes an empty page as
// <searchResult count="0"/> in front of the pagination.
void AddEmptySearchResult(std::string& document) {
  const size_t pagination = document.find("<paginationOutput>");
  // When the text has no paginationOutput tag, the document is left unchanged.
  if (pagination != std::string::npos) document.insert(pagination, "<searchResult count=\"0\"/>");
}

}  // namespace

std::string WriteSearchAnswer(const FindingPage& page, const std::optional<FindingError>& warning) {
  TeBayF_FindItemsAdvancedResponse out;
  FillHead(out, warning ? "Warning" : "Success", warning ? &*warning : nullptr, page.Items.Now);
  // A copy, so the selector flags can be set without changing the page that was passed in.
  ItemContext items = page.Items;
  items.SellerInfo = Selected(page.Request, "SellerInfo");
  items.StoreInfo = Selected(page.Request, "StoreInfo");
  TeBayF_SearchResult& result = *out.searchResult();
  result.count()->SetValue(static_cast<int32_t>(page.Outcome.Items.size()));
  result.item()->SetCapacity(static_cast<int>(page.Outcome.Items.size()));
  for (const Listing* listing : page.Outcome.Items) FillSearchItem(*listing, items, *result.item()->New());
  FillPagination(page.Outcome.Page, *out.paginationOutput());
  out.itemSearchURL()->SetValue(ItemSearchUrl(page.Request, page.Outcome.Page, items.Listings.Site()));
  std::string document = Serialise(out);
  // Has to run after Serialise, because it edits the serialised text and not the response object.
  if (page.Outcome.Items.empty()) AddEmptySearchResult(document);
  return document;
}

std::string WriteFindingFailure(const FindingError& error, UtcMillis now) {
  TeBayF_FindItemsAdvancedResponse out;
  FillHead(out, "Failure", &error, now);
  return Serialise(out);
}

}  // namespace sandbox
