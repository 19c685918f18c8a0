// The Trading service component: one typed entry point per Trading call, the Trading headers
// with the application's keys, the request document with the user's credentials, POST to the
// session's TradingUrl and classification by `Ack`; plus the picture upload (EPS) and the
// reading of platform notifications.
#pragma once

#include <string>
#include <string_view>

#include "ebaykit/ebay.h"
#include "ebaykit/generated/eBayTradingAPI.h"

using TCustomeBayTrading_Event = TeBay::TNotifyEvent;
using TeBayTrading_Event = TeBay::TNotifyEvent;

// Trading call component. It holds one request and one response object and runs them through
// DoCall; every accessor demands an idle component.
class TCustomeBayTrading : public TeBay {
 public:
  // Names the kit to the Trading service.
  static constexpr const char* XmlEngineVendor = "Virelo eBay kit";

  // Shutdown runs in each destructor of the chain, starting with the most derived one.
  ~TCustomeBayTrading() override { Shutdown(); }

  TeBayT_AbstractRequestType* Request() const;
  void SetRequest(TeBayT_AbstractRequestType* request);  // takes ownership
  TeBayT_AbstractResponseType* Response() const;
  void SetResponse(TeBayT_AbstractResponseType* response);  // takes ownership

  // The compatibility level sent with every Trading call.
  std::string GetAPIVersion() const override { return "1279"; }


  // Reads a notification eBay pushed (a SOAP envelope) into a new response of the notification's
  // call; returns the call name ("GetItem"), or an empty text when the envelope has no body.
  std::string InitFromEbayNotificationXML(std::string_view xmlStream);
  // Throws EXWSDLError when no creatable class is registered for the body element or for its
  // request counterpart.
  std::string InitFromEbayNotificationXML(std::u16string_view xmlUnicodeString);

  // "TeBayT_GetCategoriesRequest" gives "GetCategories".
  static std::string CallName(const std::string& requestClassName);

 protected:
  // Takes the EPS path or the XML path, depending on the request's class.
  bool DoCall() override;
  // True when a session is set and its three application keys, TradingUrl and EPSURL are all
  // non-empty.
  bool IsSessionValid() override;

 private:
  // Sends the picture file named in the EPS request and writes the returned URL into the EPS
  // response.
  bool UploadPicture();
  TAckOutcome ReadAck() const;
};

// Base of the typed call objects. It keeps the component it was made for and makes that component
// hold the request and response classes a call needs.
class TeBayT_Abstract_function {
 public:
  explicit TeBayT_Abstract_function(TCustomeBayTrading* owner) : FOwner(owner) {}
  TeBayT_AbstractRequestType* getRequestAs(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass);
  TeBayT_AbstractResponseType* getResponseAs(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass);

 protected:
  // The component this call object acts on; nothing in this class deletes it.
  TCustomeBayTrading* FOwner;
};

// A typed call object over one request/response pair, built on TXenoCallFunction.
template <class TRequest, class TResponse>
using TeBayT_Call_function = TXenoCallFunction<TeBayT_Abstract_function, TRequest, TResponse>;

// One X(name) per Trading call. The macros below paste each name into TeBayT_<name>Request and
// TeBayT_<name>Response, so both classes must exist for every entry.
#define XENO_TRADING_CALLS(X) \
  X(AddDispute) \
  X(AddDisputeResponse) \
  X(AddFixedPriceItem) \
  X(AddItem) \
  X(AddItems) \
  X(AddMemberMessageAAQToPartner) \
  X(AddMemberMessageRTQ) \
  X(AddMemberMessagesAAQToBidder) \
  X(AddOrder) \
  X(AddSecondChanceItem) \
  X(AddToItemDescription) \
  X(AddToWatchList) \
  X(AddTransactionConfirmationItem) \
  X(CompleteSale) \
  X(ConfirmIdentity) \
  X(DeleteMyMessages) \
  X(DisableUnpaidItemAssistance) \
  X(EndFixedPriceItem) \
  X(EndItem) \
  X(EndItems) \
  X(ExtendSiteHostedPictures) \
  X(FetchToken) \
  X(GetAccount) \
  X(GetAdFormatLeads) \
  X(GetAllBidders) \
  X(GetApiAccessRules) \
  X(GetBestOffers) \
  X(GetBidderList) \
  X(GetCategories) \
  X(GetCategoryFeatures) \
  X(GetCategoryMappings) \
  X(GetChallengeToken) \
  X(GetCharities) \
  X(GetClientAlertsAuthToken) \
  X(GetContextualKeywords) \
  X(GetDescriptionTemplates) \
  X(GetDispute) \
  X(GetFeedback) \
  X(GetItem) \
  X(GetItemShipping) \
  X(GetItemTransactions) \
  X(GetItemsAwaitingFeedback) \
  X(GetMemberMessages) \
  X(GetMessagePreferences) \
  X(GetMyMessages) \
  X(GetMyeBayBuying) \
  X(GetMyeBayReminders) \
  X(GetMyeBaySelling) \
  X(GetNotificationPreferences) \
  X(GetNotificationsUsage) \
  X(GetOrderTransactions) \
  X(GetOrders) \
  X(GetSellerDashboard) \
  X(GetSellerEvents) \
  X(GetSellerList) \
  X(GetSellerTransactions) \
  X(GetSessionID) \
  X(GetShippingDiscountProfiles) \
  X(GetStore) \
  X(GetStoreCategoryUpdateStatus) \
  X(GetSuggestedCategories) \
  X(GetTaxTable) \
  X(GetTokenStatus) \
  X(GetUser) \
  X(GetUserContactDetails) \
  X(GetUserDisputes) \
  X(GetUserPreferences) \
  X(GetVeROReasonCodeDetails) \
  X(GetVeROReportStatus) \
  X(GeteBayDetails) \
  X(GeteBayOfficialTime) \
  X(LeaveFeedback) \
  X(PlaceOffer) \
  X(RelistFixedPriceItem) \
  X(RelistItem) \
  X(RemoveFromWatchList) \
  X(RespondToBestOffer) \
  X(RespondToFeedback) \
  X(ReviseFixedPriceItem) \
  X(ReviseInventoryStatus) \
  X(ReviseItem) \
  X(ReviseMyMessages) \
  X(ReviseMyMessagesFolders) \
  X(RevokeToken) \
  X(SellerReverseDispute) \
  X(SendInvoice) \
  X(SetMessagePreferences) \
  X(SetNotificationPreferences) \
  X(SetShippingDiscountProfiles) \
  X(SetStoreCategories) \
  X(SetTaxTable) \
  X(SetUserNotes) \
  X(SetUserPreferences) \
  X(UploadSiteHostedPictures) \
  X(ValidateChallengeInput) \
  X(ValidateTestUserRegistration) \
  X(VeROReportItems) \
  X(VerifyAddFixedPriceItem) \
  X(VerifyAddItem) \
  X(VerifyAddSecondChanceItem) \
  X(VerifyRelistItem)

// For X(GetItem) this yields TeBayT_GetItem_function as TeBayT_Call_function over
// TeBayT_GetItemRequest and TeBayT_GetItemResponse.
#define XENO_TRADING_CALL_CLASS(call) \
  using TeBayT_##call##_function = TeBayT_Call_function<TeBayT_##call##Request, TeBayT_##call##Response>;
XENO_TRADING_CALLS(XENO_TRADING_CALL_CLASS)
#undef XENO_TRADING_CALL_CLASS
using TeBayT_EPS_function = TeBayT_Call_function<TeBayT_EPSRequestType, TeBayT_EPSResponseType>;

// Component with one method per Trading call plus EPS; each method returns a fresh call object
// bound to this component.
class TeBayTrading : public TCustomeBayTrading {
 public:
  ~TeBayTrading() override { Shutdown(); }

// For X(GetItem) this defines GetItem(), returning TeBayT_GetItem_function(this).
#define XENO_TRADING_CALL_PROPERTY(call) \
  TeBayT_##call##_function call() { return TeBayT_##call##_function(this); }
  XENO_TRADING_CALLS(XENO_TRADING_CALL_PROPERTY)
#undef XENO_TRADING_CALL_PROPERTY
  TeBayT_EPS_function EPS() { return TeBayT_EPS_function(this); }
};
