// Searches over the Browse API against the sandbox over HTTP: the rows of the Finding search, read
// alike, for the same mask where both services filter, the token's reuse and renewal as the
// sandbox counts it, the cap of 10,000 listings, cancel and eBay's errors.
#include <gtest/gtest.h>

#include <QLocale>
#include <functional>
#include <map>

#include "app/core/search_run.h"
#include "case_name.h"
#include "sandbox_fixture.h"
#include "search/countries.h"

namespace {

// A search for every listing of the sandbox's German marketplace.
const QString kEverything = QStringLiteral("-zzqxj");

struct THarness {
  TSandboxFixture F;
  TSearchMask Mask;
  QStringList Statuses;
  bool Enabled = true;
  int ProgressMaximum = 0;
  TSearchRun Run;

  explicit THarness(sandbox::ServiceOptions options)
      : F(std::move(options)),
        Run(*F.DM,
            {[this] { return Mask; }, [this](const TSearchMask& m) { Mask = m; }, nullptr,
             [this](bool enable) { Enabled = enable; }, [this](const QString& s) { Statuses << s; }, nullptr,
             [this](int maximum) { ProgressMaximum = maximum; }, nullptr, nullptr, nullptr},
            QLocale(QLocale::German, QLocale::Germany)) {
    Mask.CountryText = CountryLabel(0);
    Mask.SearchText = kEverything;
    F.DM->eBayFinding.HTTP()->SetRetries(1);
    F.DM->eBayBrowse.HTTP()->SetRetries(1);
  }

  TResultTable& Rows() { return F.DM->QryResults; }

  void Search(TSearchApi api) {
    Run.Api = api;
    Run.ActSearchExecute();
    TSandboxFixture::PumpUntil([this] { return !Run.IsRunning(); });
  }

  // The rows of the last search by item number.
  std::map<std::string, TResultRow> Snapshot() {
    std::map<std::string, TResultRow> rows;
    Rows().ForEach([&](const TResultRow& row) { rows.emplace(row.Nr, row); });
    return rows;
  }
};

struct MaskCase {
  const char* Name;
  std::function<void(TSearchMask&)> Change;
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.Name; }

class BothServices : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BothServices, GiveTheSameRows) {
  THarness h(TSandboxFixture::Small(700));
  GetParam().Change(h.Mask);
  h.Search(TSearchApi::Finding);
  const auto finding = h.Snapshot();
  h.Search(TSearchApi::Browse);
  const auto browse = h.Snapshot();
  EXPECT_TRUE(h.F.Presenter.Shown.empty()) << h.F.Presenter.Shown[0].Text.toStdString();
  ASSERT_FALSE(finding.empty());
  // Finding hides the listings it takes for duplicates (HideDuplicateItems); Browse has no such
  // filter, so it may show a few more, never fewer.
  ASSERT_GE(browse.size(), finding.size());
  EXPECT_LE(browse.size() - finding.size(), finding.size() / 20);
  for (const auto& [nr, f] : finding) {
    ASSERT_TRUE(browse.contains(nr)) << nr;
    const TResultRow& b = browse.at(nr);
    EXPECT_EQ(b.Title, f.Title) << nr;
    // A search result of Browse does not tell shop listings from other fixed prices; and what it
    // tells of an auction that can also be bought at once is read differently (see the reader).
    const bool auctionWithBuyItNow = f.ListingType == 4;
    if (!auctionWithBuyItNow) {
      EXPECT_EQ(b.ListingType, f.ListingType == 1 ? 3 : f.ListingType) << nr;
      EXPECT_EQ(b.CurrentPrice, f.CurrentPrice) << nr;
      EXPECT_EQ(b.BuyItNowPrice, f.BuyItNowPrice) << nr;
      EXPECT_EQ(b.Gesamt, f.Gesamt) << nr;
    }
    EXPECT_EQ(b.Currency, f.Currency) << nr;
    EXPECT_EQ(b.BidCount, f.BidCount) << nr;
    EXPECT_EQ(b.ShippingCost, f.ShippingCost) << nr;
    EXPECT_EQ(b.SellerUserName, f.SellerUserName) << nr;
    EXPECT_EQ(b.FeedbackScore, f.FeedbackScore) << nr;
    EXPECT_EQ(b.Condition, f.Condition) << nr;
    EXPECT_EQ(b.Land, f.Land) << nr;
    EXPECT_EQ(b.PostalCode, f.PostalCode) << nr;
    EXPECT_EQ(b.EndTime, f.EndTime) << nr;
    EXPECT_EQ(b.Category, f.Category) << nr;
    EXPECT_EQ(b.CategoryPath, f.CategoryPath) << nr;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, BothServices,
    ::testing::Values(MaskCase{"EveryListing", [](TSearchMask&) {}},
                      MaskCase{"PriceRange", [](TSearchMask& m) { m.PriceMin = "20"; m.PriceMax = "150,5"; }},
                      MaskCase{"Auctions", [](TSearchMask& m) { m.ItemType = 1; }},
                      MaskCase{"Used", [](TSearchMask& m) { m.ItemCondition = 2; }},
                      MaskCase{"AtMostThreeBids", [](TSearchMask& m) { m.BidRange = 3; }},
                      MaskCase{"Business", [](TSearchMask& m) { m.SellerBusinessType = 2; }},
                      MaskCase{"FreeShipping", [](TSearchMask& m) { m.FreeShipping = true; }},
                      MaskCase{"LocatedInGermany", [](TSearchMask& m) { m.LocatedIn = true; }},
                      MaskCase{"EndsWithinTwoDays", [](TSearchMask& m) { m.EndDate = 12; }},
                      MaskCase{"FeedbackOnTheRows", [](TSearchMask& m) { m.FeedbackScoreMin = "500"; }}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return CaseName(info.param.Name); });

TEST(BrowseSandbox, OneTokenServesEveryPageAndTheNextSearch) {
  THarness h(TSandboxFixture::Small(700));
  h.Search(TSearchApi::Browse);
  h.Search(TSearchApi::Browse);
  EXPECT_GT(h.F.Service.BrowseRequests(), 4);
  EXPECT_EQ(h.F.Service.TokenRequests(), 1);
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden").arg(h.Rows().Count()));
}

TEST(BrowseSandbox, AnExpiringTokenIsRenewed) {
  THarness h(TSandboxFixture::Small(300));
  auto now = std::chrono::steady_clock::now();
  h.F.DM->eBayBrowse.ApplicationToken().SetClock([&now] { return now; });
  h.Search(TSearchApi::Browse);
  now += std::chrono::seconds(7200 - 299);  // less than five minutes left
  h.Search(TSearchApi::Browse);
  EXPECT_EQ(h.F.Service.TokenRequests(), 2);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

TEST(BrowseSandbox, ATokenEbayWithdrewIsFetchedAgain) {
  THarness h(TSandboxFixture::Small(300));
  h.Search(TSearchApi::Browse);
  const size_t rows = h.Rows().Count();
  h.F.Service.RevokeTokens();
  h.Search(TSearchApi::Browse);
  EXPECT_EQ(h.F.Service.TokenRequests(), 2);
  EXPECT_EQ(h.Rows().Count(), rows);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

TEST(BrowseSandbox, TooManyListingsReadTheFirstTenThousand) {
  THarness h(TSandboxFixture::Small(10600, 300));
  h.F.Presenter.Answer = true;
  h.Search(TSearchApi::Browse);
  ASSERT_EQ(h.F.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Asked[0].Headline, "Zu hohe Artikelanzahl");
  EXPECT_EQ(h.ProgressMaximum, 10000);
  EXPECT_EQ(h.F.Service.BrowseRequests(), 50);
  EXPECT_GT(h.Rows().Count(), 9000u);
  EXPECT_LE(h.Rows().Count(), 10000u);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

TEST(BrowseSandbox, CancelKeepsTheRowsReadSoFar) {
  THarness h(TSandboxFixture::Small(2000));
  sandbox::FaultSettings slow;
  slow.DelayMs = 40;
  h.F.Service.SetFaults(slow);
  h.Run.Api = TSearchApi::Browse;
  h.Run.ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return h.Rows().Count() >= 200 || !h.Run.IsRunning(); });
  ASSERT_TRUE(h.Run.IsRunning());
  h.Run.ActCancelExecute();
  EXPECT_FALSE(h.Run.IsRunning());
  EXPECT_TRUE(h.Enabled);
  const size_t rows = h.Rows().Count();
  EXPECT_GE(rows, 200u);
  EXPECT_LT(rows, 2000u);
  EXPECT_TRUE(h.Statuses.last().endsWith("Artikel gefunden (Suche abgebrochen)"));
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

TEST(BrowseSandbox, EbaysErrorIsShownInGerman) {
  THarness h(TSandboxFixture::Small(300));
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Failure, 12001};
  h.F.Service.SetFaults(faults);
  h.Search(TSearchApi::Browse);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Headline, "eBay-API-Fehler");
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.startsWith("Fehlercode 12001 - EBAY Error : "))
      << h.F.Presenter.Shown[0].Text.toStdString();
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.endsWith("Funktion: search"));
  EXPECT_EQ(h.Rows().Count(), 0u);
  EXPECT_TRUE(h.Enabled);
}

}  // namespace
