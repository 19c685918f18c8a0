// The Finding service component: one typed entry point per Finding call, the Finding headers,
// the request document, POST to the session's FindingUrl and classification by `ack`.
#pragma once

#include <string>

#include "ebaykit/ebay.h"
#include "ebaykit/generated/eBayFindingAPI.h"

class TCustomeBayFinding;

using TCustomeBayFinding_Event = TeBay::TNotifyEvent;
using TeBayFinding_Event = TeBay::TNotifyEvent;

// Finding calls share TeBay's exchange. This class supplies the operation name, the headers, the
// session check and the ack reading.
class TCustomeBayFinding : public TeBay {
 public:
  ~TCustomeBayFinding() override { Shutdown(); }

  TeBayF_BaseServiceRequest* Request() const;
  // The setter hands the object to SetRequestObject, which takes ownership of it; SetResponse does
  // the same for responses.
  void SetRequest(TeBayF_BaseServiceRequest* request);  // takes ownership
  TeBayF_BaseServiceResponse* Response() const;
  void SetResponse(TeBayF_BaseServiceResponse* response);  // takes ownership

  // The version is sent on every call in the X-EBAY-SOA-SERVICE-VERSION header.
  std::string GetAPIVersion() const override { return "1.13.0"; }


  // "TeBayF_FindItemsAdvancedRequest" gives "findItemsAdvanced".
  static std::string OperationName(const std::string& requestClassName);

 protected:
  bool DoCall() override;
  bool IsSessionValid() override;

 private:
  TAckOutcome ReadAck() const;
};

// Holds nothing but its owner; the call classes type the owner's request and response.
class TeBayF_Abstract_function {
 public:
  // The owner is only referenced and never owned, so it must outlive this object.
  explicit TeBayF_Abstract_function(TCustomeBayFinding* owner) : FOwner(owner) {}
  TeBayF_BaseServiceRequest* getRequestAs(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass);
  TeBayF_BaseServiceResponse* getResponseAs(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass);

 protected:
  TCustomeBayFinding* FOwner;
};

// Each call type binds one request class and one response class to the shared owner-holding base.
template <class TRequest, class TResponse>
using TeBayF_Call_function = TXenoCallFunction<TeBayF_Abstract_function, TRequest, TResponse>;

// Each entry pairs the operation name with the stem of its generated classes. The list is expanded
// twice, once for the aliases and once for the accessors. X(getVersion, GetVersion) yields
// TeBayF_getVersion_function over TeBayF_GetVersionRequest and TeBayF_GetVersionResponse, plus a
// member getVersion(). A new call therefore needs only one entry here.
#define XENO_FINDING_CALLS(X)                                                                   \
  X(findCompletedItems, FindCompletedItems)                                                     \
  X(findItemsAdvanced, FindItemsAdvanced)                                                       \
  X(findItemsByCategory, FindItemsByCategory)                                                   \
  X(findItemsByKeywords, FindItemsByKeywords)                                                   \
  X(findItemsByProduct, FindItemsByProduct)                                                     \
  X(findItemsIneBayStores, FindItemsIneBayStores)                                               \
  X(getHistograms, GetHistograms)                                                               \
  X(getSearchKeywordsRecommendation, GetSearchKeywordsRecommendation)                           \
  X(getVersion, GetVersion)

#define XENO_FINDING_CALL_CLASS(call, Type) \
  using TeBayF_##call##_function = TeBayF_Call_function<TeBayF_##Type##Request, TeBayF_##Type##Response>;
// The helper macro is undefined right after expansion, so its name stays local to this header.
XENO_FINDING_CALLS(XENO_FINDING_CALL_CLASS)
#undef XENO_FINDING_CALL_CLASS

class TeBayFinding : public TCustomeBayFinding {
 public:
  ~TeBayFinding() override { Shutdown(); }

// Each accessor builds a new call object bound to this component on every use; the object keeps
// nothing else.
#define XENO_FINDING_CALL_PROPERTY(call, Type) \
  TeBayF_##call##_function call() { return TeBayF_##call##_function(this); }
  XENO_FINDING_CALLS(XENO_FINDING_CALL_PROPERTY)
#undef XENO_FINDING_CALL_PROPERTY
};
