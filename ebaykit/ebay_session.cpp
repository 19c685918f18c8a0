/*
 * Stores every session property behind one mutex and maps the kept ones to settings-file keys
 * through a table of member pointers. LoadFromINI and SaveToINI walk that table in order, so
 * adding a property to the file takes one table row. The getters and setters reach their field
 * through the same pointer-to-member access.
 */
#include "ebay_session.h"

#include <array>
#include <vector>

std::span<const TeBaySession::TIniKey> TeBaySession::IniKeys() {
  // The count 28 must match the rows. The null row stands for the integer SiteID, which has no
  // string member, and FOAuth has no row, so it is neither read nor written.
  static const std::array<TIniKey, 28> keys{{
      {&TeBaySession::FToken, "Token"},
      {&TeBaySession::FGlobalID, "GlobalID"},
      {nullptr, "SiteID"},
      {&TeBaySession::FAppID, "AppID"},
      {&TeBaySession::FDevID, "DevID"},
      {&TeBaySession::FCertID, "CertID"},
      {&TeBaySession::FEPSURL, "EPSURL"},
      {&TeBaySession::FBestMatchUrl, "BestMatchUrl"},
      {&TeBaySession::FProductUrl, "ProductUrl"},
      {&TeBaySession::FProductMetaUrl, "ProductMetaUrl"},
      {&TeBaySession::FFindingUrl, "FindingUrl"},
      {&TeBaySession::FShoppingUrl, "ShoppingUrl"},
      {&TeBaySession::FMerchandisingUrl, "MerchandisingUrl"},
      {&TeBaySession::FTradingUrl, "TradingUrl"},
      {&TeBaySession::FFeedbackUrl, "FeedbackUrl"},
      {&TeBaySession::FClientAlertUrl, "ClientAlertUrl"},
      {&TeBaySession::FMerchantDataUrl, "MerchantDataUrl"},
      {&TeBaySession::FFileTransferUrl, "FileTransferUrl"},
      {&TeBaySession::FBulkDataUrl, "BulkDataUrl"},
      {&TeBaySession::FAdminUsername, "AdminUsername"},
      {&TeBaySession::FAdminPassword, "AdminPassword"},
      {&TeBaySession::FRCMUrl, "ResoCaseMgtUrl"},
      {&TeBaySession::FReturnMgtUrl, "ReturnMgtUrl"},
      {&TeBaySession::FBPUrl, "BPMgtUrl"},
      {&TeBaySession::FRIMgtUrl, "RelatedItemsMgtUrl"},
      {&TeBaySession::FIdentityUrl, "IdentityUrl"},
      {&TeBaySession::FBrowseUrl, "BrowseUrl"},
      {&TeBaySession::FTaxonomyUrl, "TaxonomyUrl"},
  }};
  return keys;
}

std::string TeBaySession::Get(TStringField field) const {
  std::lock_guard guard(FLock);
  return this->*field;
}

void TeBaySession::Set(TStringField field, std::string value) {
  std::lock_guard guard(FLock);
  this->*field = std::move(value);
}

int32_t TeBaySession::SiteID() const {
  std::lock_guard guard(FLock);
  return FSiteID;
}

void TeBaySession::SetSiteID(int32_t v) {
  std::lock_guard guard(FLock);
  FSiteID = v;
}

bool TeBaySession::LoadFromINI(const platform::TIniFile& ini, const std::string& section) {
  std::lock_guard guard(FLock);
  for (const TIniKey& key : IniKeys()) {
    // A missing string key reads as empty and a missing SiteID as 0, so loading overwrites every
    // kept field.
    if (key.Field) this->*key.Field = ini.ReadString(section, key.Key, "");
    else FSiteID = ini.ReadInteger(section, key.Key, 0);
  }
  // The endpoint addresses play no part in this check.
  return !FToken.empty() && !FAppID.empty() && !FDevID.empty() && !FCertID.empty();
}

bool TeBaySession::LoadFromINI(const std::string& fileName, const std::string& section) {
  const platform::TIniFile ini(fileName);
  return LoadFromINI(ini, section);
}

void TeBaySession::SaveToINI(platform::TIniFile& ini, const std::string& section) {
  // A consistent snapshot, taken under the lock; the file is written outside it.
  std::vector<std::string> values;
  int32_t siteID;
  {
    std::lock_guard guard(FLock);
    siteID = FSiteID;
    // The strings are copied in table order with the SiteID row skipped, so the write loop below
    // can index them with one counter.
    for (const TIniKey& key : IniKeys())
      if (key.Field) values.push_back(this->*key.Field);
  }
  // SiteID is written first, whatever its position in the table.
  ini.WriteInteger(section, "SiteID", siteID);
  size_t i = 0;
  for (const TIniKey& key : IniKeys())
    if (key.Field) ini.WriteString(section, key.Key, values[i++]);
}

void TeBaySession::SaveToINI(const std::string& fileName, const std::string& section) {
  platform::TIniFile ini(fileName);
  SaveToINI(ini, section);
}
