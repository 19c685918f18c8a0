/*
 * Parses a findItemsAdvanced document into the generated request object, then copies its fields
 * into a SearchRequest. The two stages fail separately. An XML error gives the unreadable-document
 * error, and a conversion error while reading values gives the invalid-number search error. Fields
 * left null keep SearchRequest's defaults.
 */
#include "sandbox/service/finding_request.h"

#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/xeno_xml.h"

namespace sandbox {
namespace {

std::vector<std::string> Texts(const TeBayF_string_Array& values) {
  std::vector<std::string> texts;
  // A null entry becomes an empty string instead of being dropped, so the values keep their
  // positions from the document.
  for (const TeBayF_string* value : values) texts.push_back(value->IsNull() ? std::string() : value->Value());
  return texts;
}

std::vector<ItemFilter> Filters(const TeBayF_ItemFilter_Array& filters) {
  std::vector<ItemFilter> read;
  for (const TeBayF_ItemFilter* filter : filters) {
    // A filter without a name attribute is skipped together with all its values.
    if (filter->_name()->IsNull()) continue;
    read.push_back({filter->_name()->Value(), Texts(*filter->value())});
  }
  return read;
}

std::vector<std::string> Selectors(const TeBayF_OutputSelectorType_Array& selectors) {
  std::vector<std::string> read;
  // Unlike Texts, this drops null selectors.
  for (const TeBayF_OutputSelectorType* selector : selectors)
    if (!selector->IsNull()) read.push_back(selector->Value());
  return read;
}

// Throws EConvertError for a value that is no whole number.
void ReadPagination(const TeBayF_PaginationInput& pagination, SearchRequest& request) {
  if (!pagination.entriesPerPage()->IsNull()) request.EntriesPerPage = pagination.entriesPerPage()->Value();
  if (!pagination.pageNumber()->IsNull()) request.PageNumber = pagination.pageNumber()->Value();
}

SearchRequest ToSearchRequest(const TeBayF_FindItemsAdvancedRequest& in) {
  SearchRequest request;
  if (!in.keywords()->IsNull()) request.Keywords = in.keywords()->Value();
  if (!in.descriptionSearch()->IsNull()) request.DescriptionSearch = in.descriptionSearch()->Value();
  request.CategoryIds = Texts(*in.categoryId());
  if (!in.buyerPostalCode()->IsNull()) request.BuyerPostalCode = in.buyerPostalCode()->Value();
  request.ItemFilters = Filters(*in.itemFilter());
  request.OutputSelectors = Selectors(*in.outputSelector());
  // Any sort order other than StartTimeNewest, including an unknown one, leaves the default order.
  if (!in.sortOrder()->IsNull()) request.NewestFirst = in.sortOrder()->Value() == "StartTimeNewest";
  ReadPagination(*in.paginationInput(), request);
  return request;
}

}  // namespace

std::variant<SearchRequest, FindingError> ReadFindingRequest(std::string_view document) {
  TeBayF_FindItemsAdvancedRequest in;
  try {
    TXenoXml().XMLStreamToXWSDLObject(&in, document, nullptr);
  } catch (const EXenoXmlError&) {
    return UnreadableRequest();
  }
  try {
    // This conversion runs outside the parse's try block, so an EConvertError from a pagination
    // value such as "ten" is not reported as unreadable XML.
    return ToSearchRequest(in);
  } catch (const EConvertError&) {
    return FromSearchError(MakeSearchError(SearchErrorId::InvalidNumber));
  }
}

}  // namespace sandbox
