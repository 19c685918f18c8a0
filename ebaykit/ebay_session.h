// The session of the eBay calls: credentials, marketplace and the endpoint of every service.
//
// A worker thread reads the session while the main thread may change it, so every property is
// read and written under the session's own lock; getters return copies. Token, OAuth,
// AdminPassword and the keys are secrets: nothing here logs or shows them.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "platform/profile.h"

class TeBaySession {
 public:
  TeBaySession() = default;
  virtual ~TeBaySession() = default;
  TeBaySession(const TeBaySession&) = delete;
  TeBaySession& operator=(const TeBaySession&) = delete;

  std::string Token() const { return Get(&TeBaySession::FToken); }
  void SetToken(std::string v) { Set(&TeBaySession::FToken, std::move(v)); }
  // Never kept in the settings file.
  std::string OAuth() const { return Get(&TeBaySession::FOAuth); }
  void SetOAuth(std::string v) { Set(&TeBaySession::FOAuth, std::move(v)); }
  std::string GlobalID() const { return Get(&TeBaySession::FGlobalID); }
  void SetGlobalID(std::string v) { Set(&TeBaySession::FGlobalID, std::move(v)); }
  int32_t SiteID() const;
  void SetSiteID(int32_t v);
  std::string AppID() const { return Get(&TeBaySession::FAppID); }
  void SetAppID(std::string v) { Set(&TeBaySession::FAppID, std::move(v)); }
  std::string DevID() const { return Get(&TeBaySession::FDevID); }
  void SetDevID(std::string v) { Set(&TeBaySession::FDevID, std::move(v)); }
  std::string CertID() const { return Get(&TeBaySession::FCertID); }
  void SetCertID(std::string v) { Set(&TeBaySession::FCertID, std::move(v)); }
  std::string EPSURL() const { return Get(&TeBaySession::FEPSURL); }
  void SetEPSURL(std::string v) { Set(&TeBaySession::FEPSURL, std::move(v)); }
  std::string BestMatchUrl() const { return Get(&TeBaySession::FBestMatchUrl); }
  void SetBestMatchUrl(std::string v) { Set(&TeBaySession::FBestMatchUrl, std::move(v)); }
  std::string ProductUrl() const { return Get(&TeBaySession::FProductUrl); }
  void SetProductUrl(std::string v) { Set(&TeBaySession::FProductUrl, std::move(v)); }
  std::string ProductMetaUrl() const { return Get(&TeBaySession::FProductMetaUrl); }
  void SetProductMetaUrl(std::string v) { Set(&TeBaySession::FProductMetaUrl, std::move(v)); }
  std::string FindingUrl() const { return Get(&TeBaySession::FFindingUrl); }
  void SetFindingUrl(std::string v) { Set(&TeBaySession::FFindingUrl, std::move(v)); }
  std::string ShoppingUrl() const { return Get(&TeBaySession::FShoppingUrl); }
  void SetShoppingUrl(std::string v) { Set(&TeBaySession::FShoppingUrl, std::move(v)); }
  std::string MerchandisingUrl() const { return Get(&TeBaySession::FMerchandisingUrl); }
  void SetMerchandisingUrl(std::string v) { Set(&TeBaySession::FMerchandisingUrl, std::move(v)); }
  std::string TradingUrl() const { return Get(&TeBaySession::FTradingUrl); }
  void SetTradingUrl(std::string v) { Set(&TeBaySession::FTradingUrl, std::move(v)); }
  std::string FeedbackUrl() const { return Get(&TeBaySession::FFeedbackUrl); }
  void SetFeedbackUrl(std::string v) { Set(&TeBaySession::FFeedbackUrl, std::move(v)); }
  std::string ClientAlertUrl() const { return Get(&TeBaySession::FClientAlertUrl); }
  void SetClientAlertUrl(std::string v) { Set(&TeBaySession::FClientAlertUrl, std::move(v)); }
  std::string MerchantDataUrl() const { return Get(&TeBaySession::FMerchantDataUrl); }
  void SetMerchantDataUrl(std::string v) { Set(&TeBaySession::FMerchantDataUrl, std::move(v)); }
  std::string FileTransferUrl() const { return Get(&TeBaySession::FFileTransferUrl); }
  void SetFileTransferUrl(std::string v) { Set(&TeBaySession::FFileTransferUrl, std::move(v)); }
  std::string BulkDataUrl() const { return Get(&TeBaySession::FBulkDataUrl); }
  void SetBulkDataUrl(std::string v) { Set(&TeBaySession::FBulkDataUrl, std::move(v)); }
  std::string AdminUsername() const { return Get(&TeBaySession::FAdminUsername); }
  void SetAdminUsername(std::string v) { Set(&TeBaySession::FAdminUsername, std::move(v)); }
  std::string AdminPassword() const { return Get(&TeBaySession::FAdminPassword); }
  void SetAdminPassword(std::string v) { Set(&TeBaySession::FAdminPassword, std::move(v)); }
  std::string RCMUrl() const { return Get(&TeBaySession::FRCMUrl); }  // key "ResoCaseMgtUrl"
  void SetRCMUrl(std::string v) { Set(&TeBaySession::FRCMUrl, std::move(v)); }
  std::string ReturnMgtUrl() const { return Get(&TeBaySession::FReturnMgtUrl); }
  void SetReturnMgtUrl(std::string v) { Set(&TeBaySession::FReturnMgtUrl, std::move(v)); }
  std::string BPUrl() const { return Get(&TeBaySession::FBPUrl); }  // key "BPMgtUrl"
  void SetBPUrl(std::string v) { Set(&TeBaySession::FBPUrl, std::move(v)); }
  // key "RelatedItemsMgtUrl"
  std::string RIMgtUrl() const { return Get(&TeBaySession::FRIMgtUrl); }
  void SetRIMgtUrl(std::string v) { Set(&TeBaySession::FRIMgtUrl, std::move(v)); }
  // The OAuth token service (client-credentials grant), the Browse API's and the Taxonomy API's
  // base addresses.
  std::string IdentityUrl() const { return Get(&TeBaySession::FIdentityUrl); }
  void SetIdentityUrl(std::string v) { Set(&TeBaySession::FIdentityUrl, std::move(v)); }
  std::string BrowseUrl() const { return Get(&TeBaySession::FBrowseUrl); }
  void SetBrowseUrl(std::string v) { Set(&TeBaySession::FBrowseUrl, std::move(v)); }
  std::string TaxonomyUrl() const { return Get(&TeBaySession::FTaxonomyUrl); }
  void SetTaxonomyUrl(std::string v) { Set(&TeBaySession::FTaxonomyUrl, std::move(v)); }

  // Reads every kept key of `section` (strings default empty, "SiteID" default 0). True when
  // Token, AppID, DevID and CertID are all non-empty afterwards. OAuth is left as it is.
  virtual bool LoadFromINI(const platform::TIniFile& ini, const std::string& section);
  virtual bool LoadFromINI(const std::string& fileName, const std::string& section);
  // Writes "SiteID", then the string keys; OAuth is never written. Throws
  // platform::EIniFileException when the file cannot be written.
  virtual void SaveToINI(platform::TIniFile& ini, const std::string& section);
  virtual void SaveToINI(const std::string& fileName, const std::string& section);

 private:
  using TStringField = std::string TeBaySession::*;
  struct TIniKey {
    TStringField Field;  // null for the integer SiteID
    const char* Key;
  };
  // The properties kept in the settings file, in table order, with their keys (OAuth is not).
  static std::span<const TIniKey> IniKeys();

  std::string Get(TStringField field) const;
  void Set(TStringField field, std::string value);

  mutable std::mutex FLock;
  std::string FToken, FOAuth, FGlobalID;
  int32_t FSiteID = 0;
  std::string FAppID, FDevID, FCertID, FEPSURL;
  std::string FBestMatchUrl, FProductUrl, FProductMetaUrl, FFindingUrl, FShoppingUrl;
  std::string FMerchandisingUrl, FTradingUrl, FFeedbackUrl, FClientAlertUrl, FMerchantDataUrl;
  std::string FFileTransferUrl, FBulkDataUrl, FAdminUsername, FAdminPassword;
  std::string FRCMUrl, FReturnMgtUrl, FBPUrl, FRIMgtUrl;
  std::string FIdentityUrl, FBrowseUrl, FTaxonomyUrl;
};
