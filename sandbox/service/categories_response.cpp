/*
 * Writes Trading answer documents with the kit's generated response classes. FillHead writes the
 * head every answer shares: timestamp, ack, at most one error, version and build. FillError and
 * FillCategory copy sandbox values into the kit's types. Serialise writes the finished object
 * under a chosen root name in the Trading namespace. WriteCategoriesAnswer adds the tree's summary
 * and, on request, every category; WriteTradingFailure writes the head alone with Ack Failure.
 */
#include "sandbox/service/categories_response.h"

#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_xml.h"
#include "sandbox/service/answer_document.h"

namespace sandbox {
namespace {

void FillError(const TradingError& error, TeBayT_ErrorType& out) {
  out.ShortMessage()->SetValue(error.ShortMessage);
  out.LongMessage()->SetValue(error.LongMessage);
  out.ErrorCode()->SetValue(error.Code);
  out.SeverityCode()->SetW3CStringValue(error.Severity);
  for (size_t i = 0; i < error.Parameters.size(); ++i) {
    TeBayT_ErrorParameterType* parameter = out.ErrorParameters()->New();
    parameter->Value()->SetValue(error.Parameters[i]);
    // Parameter ids are the positions 0, 1, 2 and so on, in the order of error.Parameters.
    parameter->ParamID()->SetValue(std::to_string(i));
  }
  out.ErrorClassification()->SetW3CStringValue(error.Classification);
}

void FillHead(TeBayT_AbstractResponseType& out, std::string_view ack, const TradingError* error, UtcMillis now) {
  out.Timestamp()->SetW3CStringValue(FormatIsoUtc(now));
  out.Ack()->SetW3CStringValue(ack);
  if (error) FillError(*error, *out.Errors()->New());
  out.Version()->SetValue(kTradingVersion);
  out.Build()->SetValue(kTradingBuild);
}

void FillCategory(const Category& category, TeBayT_CategoryType& out) {
  const std::string id = std::to_string(category.CategoryId);
  out.CategoryID()->SetValue(id);
  out.CategoryLevel()->SetValue(category.Level);
  out.CategoryName()->SetValue(category.Name);
  out.CategoryParentID()->New()->SetValue(std::to_string(category.ParentId));
  out.LeafCategory()->SetValue(category.Leaf);
}

std::string Serialise(const TXWSDLClass& response, const std::string& rootName) {
  return WriteAnswerDocument(response, rootName, kTradingNamespace);
}

}  // namespace

std::string WriteCategoriesAnswer(const CategoryTree& tree, bool returnAll, UtcMillis now,
                                  const std::optional<TradingError>& warning) {
  TeBayT_GetCategoriesResponse out;
  // Ack is Warning exactly when a warning is given, and that warning becomes the single entry in
  // Errors.
  FillHead(out, warning ? "Warning" : "Success", warning ? &*warning : nullptr, now);
  const auto& categories = tree.Categories();
  if (returnAll) {
    TeBayT_CategoryType_Array& array = *out.CategoryArray()->Category();
    // Capacity is reserved up front so the array is not regrown while thousands of categories are
    // added.
    array.SetCapacity(static_cast<int>(categories.size()));
    for (const Category& category : categories) FillCategory(category, *array.New());
  }
  // CategoryCount is the size of the whole tree, also when the categories themselves are not
  // listed.
  out.CategoryCount()->SetValue(static_cast<int32_t>(categories.size()));
  out.UpdateTime()->SetW3CStringValue(FormatIsoUtc(tree.UpdateTime()));
  out.CategoryVersion()->SetValue(std::to_string(tree.Version()));
  return Serialise(out, "GetCategoriesResponse");
}

std::string WriteTradingFailure(std::string_view callName, const TradingError& error, UtcMillis now) {
  TeBayT_AbstractResponseType out;
  FillHead(out, "Failure", &error, now);
  // An empty call name gives the root "ErrorResponse"; "GetCategories" gives
  // "GetCategoriesResponse".
  return Serialise(out, std::string(callName.empty() ? "Error" : callName) + "Response");
}

}  // namespace sandbox
