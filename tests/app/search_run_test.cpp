// Whole searches against the sandbox over HTTP: paging, cancel, errors in the middle, the
// questions of the first page and the limit of 10,000 listings.
#include <gtest/gtest.h>

#include <QLocale>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "http_stub.h"
#include "sandbox_fixture.h"
#include "search_run_harness.h"
#include "sandbox_everything.h"

namespace {

struct TSearchHarness : TSearchRunHarness {
  explicit TSearchHarness(sandbox::ServiceOptions options) : TSearchRunHarness(std::move(options)) {
    Run.Api = TSearchApi::Finding;  // these tests check the Finding path
  }
};

TEST(SearchRun, ReadsEveryPageAndEachListingOnce) {
  TSearchHarness h(TSandboxFixture::Small(450));
  SearchEverything(h.Mask);
  h.Search();
  EXPECT_TRUE(h.Enabled);
  EXPECT_GT(h.Rows().Count(), 300u);  // several pages, the recurring listings stored once
  EXPECT_EQ(h.Statuses.first(), "Suche wird gestartet...");
  EXPECT_EQ(h.Statuses.at(1), "Artikel werden abgerufen...");
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden").arg(h.Rows().Count()));
  EXPECT_EQ(h.StartedPictureDownloads, 1);
  EXPECT_GE(h.ProgressMaximum * 100, static_cast<int>(h.Rows().Count()));  // pages of 100
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
  std::string previous;
  h.Rows().ForEach([&](const TResultRow& row) {
    EXPECT_LT(previous, row.Nr);  // in Nr order, each once
    previous = row.Nr;
    EXPECT_TRUE(row.Title.has_value());
    EXPECT_TRUE(row.Gesamt.has_value());
  });
}

TEST(SearchRun, CancelAfterThreePagesKeepsTheRows) {
  TSearchHarness h(TSandboxFixture::Small(900));
  h.Run.ParallelRequests = 1;
  SearchEverything(h.Mask);
  h.Run.ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return h.Rows().Count() >= 290 || !h.Run.IsRunning(); });
  ASSERT_TRUE(h.Run.IsRunning());
  h.Run.ActCancelExecute();
  EXPECT_FALSE(h.Run.IsRunning());
  EXPECT_TRUE(h.Enabled);
  const size_t rows = h.Rows().Count();
  EXPECT_GE(rows, 290u);
  EXPECT_LE(rows, 300u);
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden (Suche abgebrochen)").arg(rows));
  EXPECT_TRUE(h.F.Presenter.Shown.empty());  // an aborted call shows no message
  for (int i = 0; i < 20; ++i) XenoWaitForCompletions(std::chrono::milliseconds(10));  // nothing arrives late
  EXPECT_EQ(h.Rows().Count(), rows);
}

TEST(SearchRun, AnEbayErrorInTheMiddleKeepsTheRowsReadSoFar) {
  TSearchHarness h(TSandboxFixture::Small(900));
  h.Run.ParallelRequests = 1;
  SearchEverything(h.Mask);
  h.OnProgress = [&](int position) {
    if (position == 2) {  // once the second page is read, the next answer is set to fail
      sandbox::FaultSettings faults;
      faults.Ack = {sandbox::AckFault::Kind::Failure, 18};
      h.F.Service.SetFaults(faults);
    }
  };
  h.Search();
  EXPECT_TRUE(h.Enabled);
  EXPECT_GE(h.Rows().Count(), 190u);
  EXPECT_LE(h.Rows().Count(), 200u);
  ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown[0].Headline, "eBay-API-Fehler");
  EXPECT_TRUE(h.F.Presenter.Shown[0].Text.startsWith("Fehlercode 18 - Ungültige PLZ für die eBay-Plattform\n\nFunktion: FindItemsAdvanced"))
      << h.F.Presenter.Shown[0].Text.toStdString();
  EXPECT_EQ(h.Statuses.last(), "");
  EXPECT_EQ(h.StartedPictureDownloads, 0);
}

// The sandbox's clock is std::chrono's system clock: a listing's end there is a witness for the
// end-time filter the program computes from its own date arithmetic.
int64_t SystemClockMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct TEndWithin {
  const char* name;
  int endDate;       // position in "Angebotsende"
  int64_t minutes;   // what that position means
};

class SearchRunEndDate : public ::testing::TestWithParam<TEndWithin> {};

TEST_P(SearchRunEndDate, FindsExactlyTheListingsEndingWithinThatSpanOfTheSystemClock) {
  TSearchHarness h(TSandboxFixture::Small(600));
  SearchEverything(h.Mask);
  h.Mask.EndDate = GetParam().endDate;
  h.F.Presenter.Answer = false;  // no second search without the restriction
  const int64_t before = SystemClockMillis();
  h.Search();
  const int64_t after = SystemClockMillis();
  const int64_t span = GetParam().minutes * 60000;

  const sandbox::MarketplaceListings* site = h.F.Service.Data().ForSite("EBAY-DE");
  ASSERT_NE(site, nullptr);
  std::set<std::string> found;
  h.Rows().ForEach([&](const TResultRow& row) { found.insert(row.Nr); });
  for (const std::string& nr : found) {
    const sandbox::Listing* listing = site->FindListing(nr);
    ASSERT_NE(listing, nullptr) << nr;
    EXPECT_LE(listing->EndTime, after + span) << nr;
  }
  // Every listing that surely ends within the span (a second of slack for the search itself).
  for (const sandbox::Listing& listing : site->Listings()) {
    if (listing.EndTime > after && listing.EndTime + 1000 <= before + span) {
      EXPECT_TRUE(found.count(listing.ItemId)) << listing.ItemId;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SearchRunEndDate,
                         ::testing::Values(TEndWithin{"OneMinute", 1, 1}, TEndWithin{"OneHour", 6, 60},
                                           TEndWithin{"TwelveHours", 10, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Finding service of the test's own that answers every request with the same genuine first
// page, whatever page was asked for, and counts the requests.
class TRepeatingFirstPage {
 public:
  explicit TRepeatingFirstPage(bool withPageNumber) {
    std::ifstream in(std::string(VIRELO_TEST_FIXTURES) + "/ebay/finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml",
                     std::ios::binary);
    FPage.assign(std::istreambuf_iterator<char>(in), {});
    if (!withPageNumber) FPage.replace(FPage.find("<pageNumber>1</pageNumber>"), 26, "");
    FStub.Server().set_keep_alive_max_count(1);
    FStub.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      ++Requests;
      res.set_content(FPage, "text/xml");
    });
    FStub.Start();
  }
  std::string Url() const { return FStub.Url("/services/search/FindingService/v1"); }
  std::atomic<int> Requests{0};

 private:
  std::string FPage;
  THttpStub FStub;
};

class SearchRunRepeatedFirstPage : public ::testing::TestWithParam<bool> {};

TEST_P(SearchRunRepeatedFirstPage, EndsWithTheRowsReadSoFar) {
  TSearchHarness h(TSandboxFixture::Small());
  TRepeatingFirstPage service(GetParam());
  h.Run.ParallelRequests = 1;
  h.F.DM->eBaySession.SetFindingUrl(service.Url());
  h.Mask.SearchText = QStringLiteral("tolkien");
  h.Search();
  EXPECT_FALSE(h.Run.IsRunning());
  EXPECT_TRUE(h.Enabled);
  EXPECT_EQ(service.Requests, 2);  // page 1, then page 2 answered as page 1 again
  EXPECT_EQ(h.Rows().Count(), 100u);
  EXPECT_EQ(h.Statuses.last(), "100 Artikel gefunden");
  EXPECT_TRUE(h.F.Presenter.Asked.empty());
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SearchRunRepeatedFirstPage, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "PageNumberOne" : "PageNumberLeftOut"); });

TEST(SearchRun, NewListingMeansStartedWithinTheLastDayOfTheSystemClock) {
  TSearchHarness h(TSandboxFixture::Small(900));
  SearchEverything(h.Mask);
  h.Search();
  const int64_t now = SystemClockMillis();
  const sandbox::MarketplaceListings* site = h.F.Service.Data().ForSite("EBAY-DE");
  ASSERT_NE(site, nullptr);
  int recent = 0;
  h.Rows().ForEach([&](const TResultRow& row) {
    const sandbox::Listing* listing = site->FindListing(row.Nr);
    ASSERT_NE(listing, nullptr) << row.Nr;
    const int64_t age = now - listing->StartTime;
    if (age < 86400000 - 600000) {  // ten minutes of slack on either side of the day
      EXPECT_EQ(row.RecentListing, "Y") << row.Nr << " started " << age / 60000 << " minutes ago";
      ++recent;
    } else if (age > 86400000 + 600000) {
      EXPECT_EQ(row.RecentListing, "N") << row.Nr << " started " << age / 60000 << " minutes ago";
    }
  });
  EXPECT_GT(recent, 0);
}

// The local time of the C library, hours from now: a witness apart from the program's date count.
platform::TDateTime LocalHoursFromNow(int hours) {
  const std::time_t t = std::time(nullptr) + hours * 3600;
  std::tm local{};
  localtime_r(&t, &local);
  return platform::EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                  local.tm_sec);
}

TEST(SearchRun, ATimeRangeFromTwoHoursAheadIsInTheFuture) {
  TSearchHarness h(TSandboxFixture::Small());
  SearchEverything(h.Mask);
  h.Mask.EndDate = kEndDateTimeRange;
  h.Mask.EndTimeFrom = LocalHoursFromNow(2);
  h.F.Presenter.Answer = false;
  h.Search();
  for (const TTaskMessage& shown : h.F.Presenter.Shown) EXPECT_NE(shown.Headline, "Ungültiger Zeitbereich");

  h.Mask.EndTimeFrom = LocalHoursFromNow(-2);
  h.Search();
  ASSERT_FALSE(h.F.Presenter.Shown.empty());
  EXPECT_EQ(h.F.Presenter.Shown.back().Headline, "Ungültiger Zeitbereich");
}

TEST(SearchRun, ValidationFailureChangesNothing) {
  TSearchHarness h(TSandboxFixture::Small());
  SearchEverything(h.Mask);
  h.Search();
  const size_t rows = h.Rows().Count();
  h.Mask.PriceMin = "zwölf";
  h.Run.ActSearchExecute();
  EXPECT_FALSE(h.Run.IsRunning());
  EXPECT_EQ(h.Rows().Count(), rows);
  EXPECT_EQ(h.F.Presenter.Shown.back().Headline, "Ungültiger Mindestpreis");
}

TEST(SearchRun, NothingFoundAsksToRetryWithoutTypos) {
  TSearchHarness h(TSandboxFixture::Small());
  h.Mask.SearchText = "qqqxxzzyyvv";
  h.Mask.Tippfehler = true;
  h.F.Presenter.Answer = false;
  h.Search();
  ASSERT_EQ(h.F.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Asked[0].Text, "Möchten Sie die Suche ohne Tippfehler wiederholen?");
  EXPECT_EQ(h.Statuses.last(), "0 Artikel gefunden");

  // Answered Yes: the search runs again without the typo variants; then it asks nothing more.
  h.F.Presenter.Asked.clear();
  h.F.Presenter.Answer = true;
  h.Search();
  EXPECT_FALSE(h.Mask.Tippfehler);
  EXPECT_EQ(h.Mask.SearchText, "qqqxxzzyyvv");
  EXPECT_EQ(h.F.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Shown.back().Headline, "Es wurden keine Artikel gefunden.");
}

TEST(SearchRun, NothingFoundWithRestrictionsRetriesWithoutThem) {
  TSearchHarness h(TSandboxFixture::Small());
  // A word of many titles: the retry drops every restriction, the description search included.
  h.Mask.SearchText = QStringLiteral("neu");
  h.Mask.PriceMin = "999999";
  h.Mask.Plattform = 0;
  h.F.Presenter.Answer = true;
  h.Search();
  ASSERT_EQ(h.F.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Asked[0].Text, "Möchten Sie die Suche ohne Sucheingrenzungen wiederholen?");
  EXPECT_TRUE(h.Mask.PriceMin.isEmpty());
  EXPECT_GT(h.Rows().Count(), 0u);
}

TEST(SearchRun, TooManyListingsAreCappedAtTenThousand) {
  sandbox::ServiceOptions options = TSandboxFixture::Small(10600, 300);
  TSearchHarness h(options);
  SearchEverything(h.Mask);
  h.F.Presenter.Answer = false;
  h.Search();
  ASSERT_EQ(h.F.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.F.Presenter.Asked[0].Headline, "Zu hohe Artikelanzahl");
  EXPECT_EQ(h.Rows().Count(), 0u);
  EXPECT_EQ(h.Statuses.last(), "");

  h.F.Presenter.Answer = true;
  h.Search();
  EXPECT_EQ(h.ProgressMaximum, 100);  // pages
  EXPECT_GT(h.Rows().Count(), 9000u);
  EXPECT_LE(h.Rows().Count(), 10000u);  // page 101 is never asked for
}

}  // namespace
