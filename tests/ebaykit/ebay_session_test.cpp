#include "ebaykit/ebay_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::TIniFile;

namespace {

struct StringProperty {
  std::string (TeBaySession::*get)() const;
  void (TeBaySession::*set)(std::string);
  const char* key;
};

// Every string property kept in the settings file, in the order of the file.
const StringProperty kKeptProperties[] = {
    {&TeBaySession::Token, &TeBaySession::SetToken, "Token"},
    {&TeBaySession::GlobalID, &TeBaySession::SetGlobalID, "GlobalID"},
    {&TeBaySession::AppID, &TeBaySession::SetAppID, "AppID"},
    {&TeBaySession::DevID, &TeBaySession::SetDevID, "DevID"},
    {&TeBaySession::CertID, &TeBaySession::SetCertID, "CertID"},
    {&TeBaySession::EPSURL, &TeBaySession::SetEPSURL, "EPSURL"},
    {&TeBaySession::BestMatchUrl, &TeBaySession::SetBestMatchUrl, "BestMatchUrl"},
    {&TeBaySession::ProductUrl, &TeBaySession::SetProductUrl, "ProductUrl"},
    {&TeBaySession::ProductMetaUrl, &TeBaySession::SetProductMetaUrl, "ProductMetaUrl"},
    {&TeBaySession::FindingUrl, &TeBaySession::SetFindingUrl, "FindingUrl"},
    {&TeBaySession::ShoppingUrl, &TeBaySession::SetShoppingUrl, "ShoppingUrl"},
    {&TeBaySession::MerchandisingUrl, &TeBaySession::SetMerchandisingUrl, "MerchandisingUrl"},
    {&TeBaySession::TradingUrl, &TeBaySession::SetTradingUrl, "TradingUrl"},
    {&TeBaySession::FeedbackUrl, &TeBaySession::SetFeedbackUrl, "FeedbackUrl"},
    {&TeBaySession::ClientAlertUrl, &TeBaySession::SetClientAlertUrl, "ClientAlertUrl"},
    {&TeBaySession::MerchantDataUrl, &TeBaySession::SetMerchantDataUrl, "MerchantDataUrl"},
    {&TeBaySession::FileTransferUrl, &TeBaySession::SetFileTransferUrl, "FileTransferUrl"},
    {&TeBaySession::BulkDataUrl, &TeBaySession::SetBulkDataUrl, "BulkDataUrl"},
    {&TeBaySession::AdminUsername, &TeBaySession::SetAdminUsername, "AdminUsername"},
    {&TeBaySession::AdminPassword, &TeBaySession::SetAdminPassword, "AdminPassword"},
    {&TeBaySession::RCMUrl, &TeBaySession::SetRCMUrl, "ResoCaseMgtUrl"},
    {&TeBaySession::ReturnMgtUrl, &TeBaySession::SetReturnMgtUrl, "ReturnMgtUrl"},
    {&TeBaySession::BPUrl, &TeBaySession::SetBPUrl, "BPMgtUrl"},
    {&TeBaySession::RIMgtUrl, &TeBaySession::SetRIMgtUrl, "RelatedItemsMgtUrl"},
    {&TeBaySession::IdentityUrl, &TeBaySession::SetIdentityUrl, "IdentityUrl"},
    {&TeBaySession::BrowseUrl, &TeBaySession::SetBrowseUrl, "BrowseUrl"},
    {&TeBaySession::TaxonomyUrl, &TeBaySession::SetTaxonomyUrl, "TaxonomyUrl"},
};

std::string ValueFor(const StringProperty& p) { return std::string("value of ") + p.key; }

class EBaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "virelo-session-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    path_ = (folder_ / "Virelo.ini").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string ReadRaw() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static void FillAll(TeBaySession& session) {
    for (const StringProperty& p : kKeptProperties) (session.*p.set)(ValueFor(p));
    session.SetSiteID(77);
    session.SetOAuth("oauth-secret-token");
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(EBaySessionTest, StartsEmpty) {
  TeBaySession session;
  for (const StringProperty& p : kKeptProperties) EXPECT_EQ((session.*p.get)(), "") << p.key;
  EXPECT_EQ(session.OAuth(), "");
  EXPECT_EQ(session.SiteID(), 0);
}

TEST_F(EBaySessionTest, SaveWritesEveryKeyUnderItsNameSiteIDFirstAndNoOAuth) {
  TeBaySession session;
  FillAll(session);
  session.SaveToINI(path_, "eBay");

  TIniFile ini(path_);
  std::vector<std::string> expectedOrder{"SiteID"};
  for (const StringProperty& p : kKeptProperties) expectedOrder.push_back(p.key);
  EXPECT_EQ(ini.ReadSection("eBay"), expectedOrder);
  EXPECT_EQ(ini.ReadInteger("eBay", "SiteID", -1), 77);
  for (const StringProperty& p : kKeptProperties)
    EXPECT_EQ(ini.ReadString("eBay", p.key, ""), ValueFor(p)) << p.key;
  EXPECT_EQ(ReadRaw().find("oauth-secret-token"), std::string::npos);
  EXPECT_EQ(session.OAuth(), "oauth-secret-token");  // saving does not touch it
}

TEST_F(EBaySessionTest, RoundTripThroughTheFileKeepsEveryValueButOAuth) {
  TeBaySession saved;
  FillAll(saved);
  TIniFile ini(path_);
  saved.SaveToINI(ini, "Session");

  TeBaySession loaded;
  EXPECT_TRUE(loaded.LoadFromINI(ini, "Session"));
  for (const StringProperty& p : kKeptProperties)
    EXPECT_EQ((loaded.*p.get)(), ValueFor(p)) << p.key;
  EXPECT_EQ(loaded.SiteID(), 77);
  EXPECT_EQ(loaded.OAuth(), "");
}

TEST_F(EBaySessionTest, LoadWithoutCertIDLoadsEverythingAndReturnsFalse) {
  std::ofstream(path_) << "[Other]\nCertID=not this one\n"
                          "[eBay]\nToken=tok\nAppID=app\nDevID=dev\nSiteID=0x4D\n"
                          "BPMgtUrl=https://bp.example/\nRelatedItemsMgtUrl=https://ri.example/\n"
                          "ResoCaseMgtUrl=https://rcm.example/\n";
  TeBaySession session;
  EXPECT_FALSE(session.LoadFromINI(path_, "eBay"));
  EXPECT_EQ(session.Token(), "tok");
  EXPECT_EQ(session.AppID(), "app");
  EXPECT_EQ(session.DevID(), "dev");
  EXPECT_EQ(session.CertID(), "");
  EXPECT_EQ(session.SiteID(), 77);
  EXPECT_EQ(session.BPUrl(), "https://bp.example/");
  EXPECT_EQ(session.RIMgtUrl(), "https://ri.example/");
  EXPECT_EQ(session.RCMUrl(), "https://rcm.example/");
}

TEST_F(EBaySessionTest, LoadReplacesEveryKeptValueAndLeavesOAuth) {
  TeBaySession session;
  FillAll(session);
  std::ofstream(path_) << "[eBay]\nToken=t\nAppID=a\nDevID=d\nCertID=c\nSiteID=germany\n";
  EXPECT_TRUE(session.LoadFromINI(path_, "eBay"));
  EXPECT_EQ(session.SiteID(), 0);  // unreadable: the default
  EXPECT_EQ(session.CertID(), "c");
  EXPECT_EQ(session.FindingUrl(), "");
  EXPECT_EQ(session.AdminPassword(), "");
  EXPECT_EQ(session.OAuth(), "oauth-secret-token");
}

TEST_F(EBaySessionTest, LoadFromAMissingFileEmptiesTheSession) {
  TeBaySession session;
  FillAll(session);
  EXPECT_FALSE(session.LoadFromINI((folder_ / "none.ini").string(), "eBay"));
  EXPECT_EQ(session.Token(), "");
  EXPECT_EQ(session.SiteID(), 0);
  EXPECT_FALSE(fs::exists(folder_ / "none.ini"));
}

}  // namespace
