// Searches over the Browse API against the sandbox over HTTP: the rows of the Finding search, read
// alike, for the same mask where both services filter, the token's reuse and renewal as the
// sandbox counts it, the cap of 10,000 listings, cancel and eBay's errors.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ebaykit/ebay_browse_retry.h"
#include "case_name.h"
#include "sandbox_fixture.h"
#include "search_run_harness.h"
#include "sandbox_everything.h"

namespace {

// Every listing of the marketplace searched, by the service each search names.
struct THarness : TSearchRunHarness {
  explicit THarness(sandbox::ServiceOptions options) : TSearchRunHarness(std::move(options)) { SearchEverything(Mask); }

  void Search(TSearchApi api) {
    Run.Api = api;
    TSearchRunHarness::Search();
  }

  // The rows of the last search by item number.
  std::map<std::string, TResultRow> Snapshot() {
    std::map<std::string, TResultRow> rows;
    Rows().ForEach([&](const TResultRow& row) { rows.emplace(row.Nr, row); });
    return rows;
  }
};

// eBay anonymises postal codes in Browse answers ("95125" comes as "951**"); the sandbox keeps
// the first three characters.
std::optional<std::string> EbayMasked(const std::optional<std::string>& code) {
  if (!code) return code;
  std::string masked = *code;
  for (size_t i = 3; i < masked.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(masked[i]))) masked[i] = '*';
  return masked;
}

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
    EXPECT_EQ(b.PostalCode, EbayMasked(f.PostalCode)) << nr;
    EXPECT_EQ(b.Location, f.Location) << nr << ": the city, asked for with EXTENDED";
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

// "Sofortkaufen" asks FIXED_PRICE alone: an auction keeps it while its Buy It Now is open, so
// Browse finds what Finding finds, less the auctions whose first bid withdrew Buy It Now.
TEST(BrowseSandbox, BuyItNowFindsWhatCanBeBoughtAtOnce) {
  THarness h(TSandboxFixture::Small(700));
  h.Mask.ItemType = 2;
  h.Search(TSearchApi::Finding);
  const auto finding = h.Snapshot();
  h.Search(TSearchApi::Browse);
  const auto browse = h.Snapshot();
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
  ASSERT_FALSE(browse.empty());
  int auctionsWithBuyItNow = 0;
  size_t onlyBrowse = 0;  // Finding hides what it takes for duplicates; Browse has no such filter
  for (const auto& [nr, b] : browse) {
    if (!finding.contains(nr)) ++onlyBrowse;
    EXPECT_TRUE(b.ListingType == 3 || b.ListingType == 4) << nr << " type " << b.ListingType.value_or(0);
    if (b.ListingType == 4) ++auctionsWithBuyItNow;
  }
  EXPECT_LE(onlyBrowse, finding.size() / 20);
  EXPECT_GT(auctionsWithBuyItNow, 0) << "auctions with an open Buy It Now are found";
  for (const auto& [nr, f] : finding)
    if (!browse.contains(nr)) {
      EXPECT_GT(f.BidCount.value_or(0), 0) << nr << ": only a bid withdraws Buy It Now";
    }
}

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
  EXPECT_EQ(h.ProgressMaximum, 50);  // pages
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

TEST(BrowseSandbox, EbaysWarningsAreShownOnceAndTheSearchGoesOn) {
  THarness h(TSandboxFixture::Small(700));
  h.Search(TSearchApi::Browse);
  const size_t every = h.Rows().Count();
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Warning, 12015};  // on every page
  h.F.Service.SetFaults(faults);
  h.Search(TSearchApi::Browse);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(h.F.Presenter.Shown[0].Headline, "eBay hat nicht alle Sucheinstellungen angewandt");
  EXPECT_EQ(h.F.Presenter.Shown[0].Text,
            "Hinweis 12015: Die PLZ passt nicht zum gewählten Land; eBay hat den Filter nicht angewandt.\n\n"
            "Die Suche wird fortgesetzt.");
  EXPECT_EQ(h.Rows().Count(), every);
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden").arg(every));
}

TEST(BrowseSandbox, AnUnknownSellerIsEbaysWarningNotARefusal) {
  THarness h(TSandboxFixture::Small(300));
  h.Mask.Seller = "niemand_hier";
  h.Search(TSearchApi::Browse);
  ASSERT_GE(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Kind, TTaskKind::Warning);
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.startsWith("Hinweis 12003: Ein Verkäufername ist bei eBay unbekannt."));
  EXPECT_TRUE(h.Enabled);
}

struct SkewCase {
  const char* Name;
  int64_t Skew;  // added to the total the sandbox answers
  int Parallel;  // calls at once
};

class BrowseTotal : public ::testing::TestWithParam<SkewCase> {};

// eBay's total is an estimate: the pages fetched side by side are those the first page's total
// promises; a page without a next one ends the search (later pages are not read), and a last
// promised page that names a next one is followed one page at a time.
TEST_P(BrowseTotal, PagesFollowNextNotTheTotal) {
  THarness exact(TSandboxFixture::Small(700));
  exact.Run.ParallelRequests = 1;
  exact.Search(TSearchApi::Browse);
  const size_t every = exact.Rows().Count();
  const long long pages = exact.F.Service.BrowseRequests();
  ASSERT_GE(pages, 3);

  sandbox::ServiceOptions options = TSandboxFixture::Small(700);
  options.BrowseTotalSkew = GetParam().Skew;
  THarness h(options);
  h.Run.ParallelRequests = GetParam().Parallel;
  h.Search(TSearchApi::Browse);
  EXPECT_EQ(h.Snapshot().size(), every);
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden").arg(every));
  EXPECT_EQ(h.Progress, pages) << "pages read";
  EXPECT_EQ(h.ProgressMaximum, pages) << "the bar ends full";
  if (GetParam().Parallel == 1 || GetParam().Skew < 0) {
    EXPECT_EQ(h.F.Service.BrowseRequests(), pages) << "no page asked beyond the last one";
  }
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Skews, BrowseTotal,
                         ::testing::Values(SkewCase{"TotalTooLow", -450, 1}, SkewCase{"TotalTooHigh", 900, 1},
                                           SkewCase{"TotalTooLowSideBySide", -450, 6},
                                           SkewCase{"TotalTooHighSideBySide", 900, 6}),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(BrowseSandbox, TooManyRequestsIsAskedAgainAfterRetryAfter) {
  THarness h(TSandboxFixture::Small(700));
  h.Search(TSearchApi::Browse);  // the token is fetched
  const size_t every = h.Rows().Count();
  h.F.DM->eBayBrowse.HTTP()->SetRetries(3);
  sandbox::FaultSettings faults;
  faults.FailEvery = 2;  // every other request
  faults.FailStatus = 429;
  faults.RetryAfterSeconds = 1;
  h.F.Service.SetFaults(faults);
  const auto start = std::chrono::steady_clock::now();
  h.Search(TSearchApi::Browse);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "Retry-After was waited for";
  EXPECT_EQ(h.Rows().Count(), every);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

struct LimitCase {
  const char* Name;
  int RetryAfter;  // of every 429
};

class DailyLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DailyLimit, IsNamedInGerman) {
  THarness h(TSandboxFixture::Small(300));
  h.Search(TSearchApi::Browse);  // the token is fetched
  h.F.DM->eBayBrowse.HTTP()->SetRetries(2);
  const auto firstPause = BrowseRetryRule().FirstPause;
  BrowseRetryRule().FirstPause = std::chrono::milliseconds(10);
  sandbox::FaultSettings faults;
  faults.Status = 429;
  faults.RetryAfterSeconds = GetParam().RetryAfter;
  h.F.Service.SetFaults(faults);
  const long long before = h.F.Service.BrowseRequests();
  h.Search(TSearchApi::Browse);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Headline, "eBay-API-Fehler");
  EXPECT_EQ(h.F.Presenter.Shown[0].Text,
            "Fehlercode 429 - eBay nimmt heute keine weiteren Suchanfragen dieser Anwendung an: Das tägliche "
            "Aufruflimit der Browse API (standardmäßig 5.000 Aufrufe pro Anwendung und Tag) ist erreicht. Bitte "
            "versuchen Sie es später erneut.\n\nFunktion: search");
  EXPECT_EQ(h.Rows().Count(), 0u);
  EXPECT_TRUE(h.Enabled);
  EXPECT_LE(h.F.Service.BrowseRequests() - before, 2) << "at most the configured attempts";
  BrowseRetryRule().FirstPause = firstPause;
}

INSTANTIATE_TEST_SUITE_P(Table, DailyLimit,
                         ::testing::Values(LimitCase{"PersistingTooManyRequests", 0},
                                           LimitCase{"RetryAfterLongerThanTenSeconds", 3600}),
                         [](const auto& info) { return CaseName(info.param.Name); });

TEST(BrowseSandbox, ARefusedRequestIsNotAskedAgain) {
  THarness h(TSandboxFixture::Small(300));
  h.F.DM->eBayBrowse.HTTP()->SetRetries(3);
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Failure, 12001};
  h.F.Service.SetFaults(faults);
  h.Search(TSearchApi::Browse);
  EXPECT_EQ(h.F.Service.BrowseRequests(), 1);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
}

TEST(BrowseSandbox, AnExclusionListOfThreeHundredNames) {
  THarness h(TSandboxFixture::Small(700));
  h.Search(TSearchApi::Browse);
  std::map<std::string, int> bySeller;
  h.Rows().ForEach([&](const TResultRow& row) { ++bySeller[row.SellerUserName.value_or("")]; });
  ASSERT_GE(bySeller.size(), 3u);
  // 297 names no seller of the sandbox has, then three real ones: beyond what the filter takes.
  QStringList exclusions;
  for (int i = 0; i < 297; ++i) exclusions << QString("niemand%1").arg(i);
  size_t excludedRows = 0;
  for (auto it = bySeller.begin(); exclusions.size() < 300; ++it) {
    exclusions << QString::fromStdString(it->first).toUpper();  // eBay's names ignore case
    excludedRows += static_cast<size_t>(it->second);
  }
  const size_t every = h.Rows().Count();
  h.Run.GlobalExclusions = exclusions;
  h.Search(TSearchApi::Browse);
  EXPECT_TRUE(h.F.Presenter.Shown.empty()) << h.F.Presenter.Shown[0].Text.toStdString();
  EXPECT_EQ(h.Rows().Count(), every - excludedRows);
  h.Rows().ForEach([&](const TResultRow& row) {
    EXPECT_FALSE(exclusions.contains(QString::fromStdString(row.SellerUserName.value_or("")).toUpper()));
  });
}

struct RefusedCase {
  const char* Name;
  std::function<void(TSearchMask&, TCategoryTable&)> Change;
  const char* Headline;
};

class RefusedBeforeTheSearch : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBeforeTheSearch, WithAGermanMessageAndNoCall) {
  THarness h(TSandboxFixture::Small(300));
  GetParam().Change(h.Mask, h.F.DM->QryCategories);
  h.Search(TSearchApi::Browse);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Kind, TTaskKind::Error);
  EXPECT_EQ(h.F.Presenter.Shown[0].Headline, QString::fromUtf8(GetParam().Headline));
  EXPECT_EQ(h.F.Service.BrowseRequests(), 0);
  EXPECT_EQ(h.F.Service.TokenRequests(), 0);
  EXPECT_TRUE(h.Enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedBeforeTheSearch,
    ::testing::Values(
        RefusedCase{"SellerOnly", [](TSearchMask& m, TCategoryTable&) { m.SearchText.clear(); m.Seller = "anna"; },
                    "Suche nur nach Verkäufer nicht möglich"},
        RefusedCase{"TopLevelCategoryWithoutKeywords",
                    [](TSearchMask& m, TCategoryTable& t) {
                      t.Append({"100", "100", "Elektronik", "N", 1});
                      m.SearchText.clear();
                      m.CategoryId = 100;
                    },
                    "Hauptkategorie ohne Suchbegriff"},
        RefusedCase{"India", [](TSearchMask& m, TCategoryTable&) { m.Plattform = 13; },
                    "eBay Indien wird nicht mehr unterstützt"}),
    [](const auto& info) { return CaseName(info.param.Name); });

}  // namespace

namespace {

// The words of a sandbox title that are plain lower-case letters, at least `least` of them.
std::vector<std::string> PlainWords(const std::string& title, size_t least) {
  std::vector<std::string> words;
  std::string word;
  for (char c : title + ' ') {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (word.size() >= least) words.push_back(word);
      word.clear();
    }
  }
  return words;
}

bool TitleHoldsWord(const std::string& title, const std::string& word) {
  const std::vector<std::string> words = PlainWords(title, 1);
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

// A keyword text in Finding's syntax that Browse's q cannot take as typed: an OR group longer than
// 100 characters and an excluded word. Finding's server applies it whole; Browse splits the group
// into several requests and leaves the excluded word out of the rows by title: the same listings.
TEST(BrowseSandbox, ALongOrTextWithAnExclusionFindsWhatFindingFinds) {
  THarness h(TSandboxFixture::Small(3000));
  std::vector<std::string> alternatives;
  std::string excluded;
  for (const auto& listing : h.F.Service.Data().ForSite("EBAY-DE")->Listings()) {
    const std::vector<std::string> words = PlainWords(listing.Title, 6);
    if (words.empty()) continue;
    if (alternatives.size() < 18 && std::find(alternatives.begin(), alternatives.end(), words[0]) == alternatives.end())
      alternatives.push_back(words[0]);
    else if (excluded.empty() && words.size() > 1 && words[0] == alternatives.front())
      excluded = words[1];
  }
  ASSERT_EQ(alternatives.size(), 18u);
  ASSERT_FALSE(excluded.empty());
  std::string group;
  for (const std::string& a : alternatives) group += (group.empty() ? "" : ",") + a;
  h.Mask.SearchText = QString::fromStdString("(" + group + ") -" + excluded);
  h.Mask.IncludeDescription = false;  // the exclusion is checked on the titles
  ASSERT_GT(h.Mask.SearchText.size(), 100);

  h.Search(TSearchApi::Finding);
  const std::map<std::string, TResultRow> finding = h.Snapshot();
  ASSERT_GT(finding.size(), 20u);
  EXPECT_TRUE(h.F.Presenter.Shown.empty());

  const long long before = h.F.Service.BrowseRequests();
  h.Search(TSearchApi::Browse);
  const std::map<std::string, TResultRow> browse = h.Snapshot();
  EXPECT_GE(h.F.Service.BrowseRequests() - before, 2) << "the OR group in several requests";
  // Finding hides what it takes for duplicates; Browse may show a few more, never fewer.
  for (const auto& [nr, row] : finding) EXPECT_TRUE(browse.contains(nr)) << nr << " " << *row.Title;
  EXPECT_LE(browse.size() - std::min(browse.size(), finding.size()), finding.size() / 20);
  for (const auto& [nr, row] : browse) EXPECT_FALSE(TitleHoldsWord(*row.Title, excluded)) << *row.Title;
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Kind, TTaskKind::Warning);
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.startsWith(
      QString::fromStdString("Ausschlüsse (-" + excluded + ") kann die Browse API nicht suchen")))
      << h.F.Presenter.Shown[0].Text.toStdString();
}
