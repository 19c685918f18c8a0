/*
 * Reads a GetCategories XML body into a CategoriesRequest through the kit's generated request
 * class. That class is extended with one property, RequesterCredentials, appended after the base
 * class's own properties so that the kit's XML reader fills it like the others.
 * ReadCategoriesRequest copies the token and the site id only when present and sets ReturnAll when
 * any DetailLevel entry is ReturnAll.
 */
#include "sandbox/service/categories_request.h"

#include <vector>

#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_xml.h"

namespace sandbox {
namespace {

// The kit's request classes leave the credentials to the document writer; the service reads
// them with the call's content, so this class adds them behind the call's own properties.
class TSandboxGetCategoriesRequest : public TeBayT_GetCategoriesRequest {
 public:
  TSandboxGetCategoriesRequest() : TeBayT_GetCategoriesRequest(&Info()) {}
  TeBayT_XMLRequesterCredentialsType* RequesterCredentials() const {
    // The appended property sits at the index equal to the base class's property count, right
    // after its last own property.
    return ChildAs<TeBayT_XMLRequesterCredentialsType>(TeBayT_GetCategoriesRequest::TypeInfo.PropCount);
  }

 private:
  static const TXenoTypeInfo& Info() {
    // Both tables are built once, on first use. info holds a pointer into props' storage, so props
    // must stay static and unchanged.
    static const std::vector<TXenoPropInfo> props = [] {
      const TXenoTypeInfo& base = TeBayT_GetCategoriesRequest::TypeInfo;
      std::vector<TXenoPropInfo> all(base.Props, base.Props + base.PropCount);
      all.push_back({"RequesterCredentials", &TeBayT_XMLRequesterCredentialsType::TypeInfo, false});
      return all;
    }();
    static const TXenoTypeInfo info = {"TSandboxGetCategoriesRequest", kXenoNoRTTIID, TXenoTypeKind::Complex,
                                       &TeBayT_GetCategoriesRequest::TypeInfo, nullptr, props.data(),
                                       static_cast<uint16_t>(props.size()), nullptr};
    return info;
  }
};

bool AsksForAll(const TeBayT_DetailLevelCodeType_Array& levels) {
  for (const TeBayT_DetailLevelCodeType* level : levels)
    if (level->is_ReturnAll()) return true;
  return false;
}

}  // namespace

std::optional<CategoriesRequest> ReadCategoriesRequest(std::string_view document) {
  TSandboxGetCategoriesRequest in;
  try {
    // Only the kit's XML error is caught; it means the document could not be read and yields
    // nothing.
    TXenoXml().XMLStreamToXWSDLObject(&in, document, nullptr);
  } catch (const EXenoXmlError&) {
    return std::nullopt;
  }
  CategoriesRequest request;
  // Absent fields leave the defaults empty rather than failing.
  if (!in.RequesterCredentials()->eBayAuthToken()->IsNull())
    request.Token = in.RequesterCredentials()->eBayAuthToken()->Value();
  if (!in.CategorySiteID()->IsNull()) request.CategorySiteId = in.CategorySiteID()->Value();
  request.ReturnAll = AsksForAll(*in.DetailLevel());
  return request;
}

}  // namespace sandbox
