// Whole searches over the Browse API against a small loopback stub of eBay's token service and
// search: paging by offset, the cap of 10,000 listings, the questions of the first page, the
// warning for fields Browse cannot honour, the rows kept by the row filter, cancel and errors.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

#include "app/core/search_run.h"
#include "ebaykit/xeno_completion_queue.h"
#include "http_stub.h"
#include "sandbox_fixture.h"
#include "search/countries.h"
#include "shell/project_globals.h"

namespace {

using namespace std::chrono_literals;

// Listings 0 .. Total-1; listing n has item number 500000000000+n, feedback score n and ends
// n minutes after 2030-01-01.
class BrowseStub {
 public:
  // The constructor registers the token and search handlers and then starts the stub. Both
  // handlers read the atomic knobs below when each request arrives, so a test may change Total,
  // FailFromOffset or Delay after construction, as long as it does so before the search begins.
  BrowseStub() {
    // Every token request is counted. The paging test expects exactly one for three pages, so the
    // run must reuse a single application token across all of them.
    FStub.Post("/identity/v1/oauth2/token", [this](const httplib::Request&, httplib::Response& res) {
      ++TokenRequests;
      res.set_content(R"({"access_token":"T","expires_in":7200,"token_type":"Application Access Token"})",
                      "application/json");
    });
    FStub.Get("/buy/browse/v1/item_summary/search", [this](const httplib::Request& req, httplib::Response& res) {
      // Every search request must carry both offset and limit, because std::stoi throws on text
      // that is not a number.
      const int offset = std::stoi(req.get_param_value("offset"));
      const int limit = std::stoi(req.get_param_value("limit"));
      {
        // Page requests after the first can arrive side by side on server threads, while the test
        // thread reads the same vectors, so every access to them is taken under FLock.
        std::lock_guard lock(FLock);
        Offsets.push_back(offset);
        Filters.push_back(req.get_param_value("filter"));
      }
      // The default of 1 << 30 is never reached. A test lowers it to 200, so the page at offset 0
      // succeeds and every later page answers with errorId 12001.
      if (offset >= FailFromOffset) {
        res.status = 400;
        res.set_content(R"({"errors":[{"errorId":12001,"message":"The filter is invalid."}]})", "application/json");
        return;
      }
      // This mirrors eBay's window of 10,000 listings. Offset 9800 with limit 200 ends exactly at
      // 10000 and passes, while offset 10000 with any limit is refused.
      if (offset + limit > 10000) {
        res.status = 400;
        res.set_content(R"({"errors":[{"errorId":12023,"message":"offset beyond the result set"}]})", "application/json");
        return;
      }
      // A delay per page slows the search down enough that the cancel test can stop it midway;
      // that test uses 30 ms.
      std::this_thread::sleep_for(std::chrono::milliseconds(Delay));
      res.set_content(Page(offset, limit), "application/json");
    });
    FStub.Start();
  }
  std::string Base() const { return FStub.Base(); }
  // This returns a copy taken under the lock, so the caller can sort it freely while late requests
  // still append.
  std::vector<int> AskedOffsets() {
    std::lock_guard lock(FLock);
    return Offsets;
  }
  std::vector<std::string> AskedFilters() {
    std::lock_guard lock(FLock);
    return Filters;
  }

  // With the default of 450 listings and pages of 200, the search asks for offsets 0, 200 and 400.
  std::atomic<int> Total{450};
  std::atomic<int> FailFromOffset{1 << 30};
  std::atomic<int> Delay{0};
  std::atomic<int> TokenRequests{0};

 private:
  // Page builds the JSON by hand. For example, offset 400 with limit 200 and Total 450 gives no
  // next link, since 600 is not below 450, and items 400 to 449.
  std::string Page(int offset, int limit) const {
    std::string body = R"({"total":)" + std::to_string(Total) + R"(,"limit":)" + std::to_string(limit) +
                       R"(,"offset":)" + std::to_string(offset);
    // As eBay: a next page while listings follow, within the 10,000 a search can read.
    if (offset + limit < std::min(Total.load(), 10000))
      body += R"(,"next":"https://api.ebay.com/buy/browse/v1/item_summary/search?offset=)" +
              std::to_string(offset + limit) + '"';
    body += R"(,"itemSummaries":[)";
    for (int n = offset; n < std::min(offset + limit, Total.load()); ++n) {
      if (n > offset) body += ',';
      // The end time wraps within one day. For listing 449 this gives 449 % 1440 = 449 minutes,
      // which is 07:29.
      const int minutes = n % 1440;
      char end[32];
      std::snprintf(end, sizeof end, "2030-01-01T%02d:%02d:00.000Z", minutes / 60, minutes % 60);
      // The item number needs 64 bits: 500000000000 + n is beyond the range of int.
      body += R"({"legacyItemId":")" + std::to_string(500000000000LL + n) + R"(","title":"Listing )" +
              std::to_string(n) + R"(","price":{"value":"10.00","currency":"EUR"},"buyingOptions":["FIXED_PRICE"],)"
              R"("seller":{"username":"s","feedbackScore":)" + std::to_string(n) + R"(},"itemEndDate":")" + end +
              R"("})";
    }
    return body + "]}";
  }

  std::mutex FLock;
  std::vector<int> Offsets;
  std::vector<std::string> Filters;
  // FStub is declared last, so it is destroyed first, before the mutex and vectors that its
  // handlers touch.
  THttpStub FStub;
};

struct TBrowseHarness {
  BrowseStub Stub;
  QTemporaryDir Folder;
  TRecordingPresenter Presenter;
  std::unique_ptr<TDMDB> DM;
  TSearchMask Mask;
  QStringList Statuses;
  bool Enabled = true;
  int ProgressMaximum = 0;
  std::function<void(int position)> OnProgress;
  std::unique_ptr<TSearchRun> Run;

  // The base URL variable is set before the data module is created, and the ini file is placed in
  // the temporary folder, so no test shares settings with another.
  TBrowseHarness() {
    qputenv("VIRELO_EBAY_BASE_URL", Stub.Base().c_str());
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
    DM->eBayBrowse.HTTP()->SetRetries(1);
    // Hooks in order of the lambdas: read the mask, write the mask, enable the controls, status
    // text, progress maximum and progress position. The nullptr slots are hooks these tests leave
    // out.
    Run = std::make_unique<TSearchRun>(
        *DM,
        TSearchRun::THooks{[this] { return Mask; }, [this](const TSearchMask& m) { Mask = m; }, nullptr,
                           [this](bool enable) { Enabled = enable; }, [this](const QString& s) { Statuses << s; },
                           nullptr, [this](int maximum) { ProgressMaximum = maximum; },
                           [this](int position, const QString&) {
                             if (OnProgress) OnProgress(position);
                           },
                           nullptr, nullptr, nullptr},
        QLocale(QLocale::German, QLocale::Germany));
    Run->Api = TSearchApi::Browse;
    Mask.SearchText = "Listing";
    Mask.CountryText = CountryLabel(0);
  }
  // Run holds a reference to *DM, so it must go first. Unsetting the variable keeps later tests
  // off this stub.
  ~TBrowseHarness() {
    Run.reset();
    DM.reset();
    qunsetenv("VIRELO_EBAY_BASE_URL");
  }
  TResultTable& Rows() { return DM->QryResults; }
  void Search() {
    Run->ActSearchExecute();
    // ActSearchExecute returns at once; the event loop is pumped until the run reports that it has
    // finished.
    TSandboxFixture::PumpUntil([this] { return !Run->IsRunning(); });
  }
};

TEST(BrowseSearchRun, ReadsEveryPageByOffsetWithOneToken) {
  TBrowseHarness h;
  h.Search();
  EXPECT_TRUE(h.Enabled);
  EXPECT_EQ(h.Rows().Count(), 450u);
  std::vector<int> offsets = h.Stub.AskedOffsets();
  // Only the set of offsets is checked, because the requests after the first page may complete in
  // any order.
  std::sort(offsets.begin(), offsets.end());  // pages 2 and 3 side by side
  EXPECT_EQ(offsets, (std::vector<int>{0, 200, 400}));
  EXPECT_EQ(h.Stub.TokenRequests, 1);
  EXPECT_EQ(h.ProgressMaximum, 3);  // pages
  EXPECT_EQ(h.Statuses.last(), "450 Artikel gefunden");
  EXPECT_TRUE(h.Presenter.Shown.empty());
  EXPECT_TRUE(h.Rows().Contains("500000000449"));
}

// 12,345 listings exceed the cap. Once the question is answered yes, only 10,000 / 200 = 50 pages
// are read, and the last one is at offset 9800.
TEST(BrowseSearchRun, TooManyListingsReadFiftyPagesOfTwoHundred) {
  TBrowseHarness h;
  h.Stub.Total = 12345;
  h.Presenter.Answer = true;
  h.Search();
  ASSERT_EQ(h.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.Presenter.Asked[0].Headline, "Zu hohe Artikelanzahl");
  EXPECT_TRUE(h.Presenter.Asked[0].Text.contains("(12.345 inkl. Dubletten)"));
  EXPECT_EQ(h.ProgressMaximum, 50);  // pages
  std::vector<int> offsets = h.Stub.AskedOffsets();
  ASSERT_EQ(offsets.size(), 50u);
  EXPECT_EQ(*std::max_element(offsets.begin(), offsets.end()), 9800);
  EXPECT_EQ(h.Rows().Count(), 10000u);
  EXPECT_EQ(h.Statuses.last(), "10.000 Artikel gefunden");
  EXPECT_TRUE(h.Presenter.Shown.empty());
}

// One listing over the cap raises the question. Left unanswered, it stops the run after the first
// page: no rows are kept and the status stays empty.
TEST(BrowseSearchRun, TooManyListingsAnsweredNoReadsNothing) {
  TBrowseHarness h;
  h.Stub.Total = 10001;
  h.Search();
  EXPECT_EQ(h.Rows().Count(), 0u);
  EXPECT_EQ(h.Stub.AskedOffsets().size(), 1u);
  EXPECT_EQ(h.Statuses.last(), "");
}

// No results while a restriction such as a maximum price is set makes the run offer to search
// again without the restrictions.
TEST(BrowseSearchRun, NothingFoundAsksToRetryWithoutRestrictions) {
  TBrowseHarness h;
  h.Stub.Total = 0;
  h.Mask.PriceMax = "5";
  h.Search();
  ASSERT_EQ(h.Presenter.Asked.size(), 1u);
  EXPECT_EQ(h.Presenter.Asked[0].Text, "Möchten Sie die Suche ohne Sucheingrenzungen wiederholen?");
  EXPECT_EQ(h.Statuses.last(), "0 Artikel gefunden");
}

TEST(BrowseSearchRun, FieldsBrowseCannotHonourAreNamedOnceAndTheSearchGoesOn) {
  TBrowseHarness h;
  h.Mask.PayPal = true;
  h.Mask.MinQuantity = "2";
  h.Search();
  ASSERT_EQ(h.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.Presenter.Shown[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(h.Presenter.Shown[0].Text,
            "Die Browse API von eBay kann diese Sucheinstellungen nicht berücksichtigen: PayPal, Verfügbare Menge.\n"
            "Die Suche wird ohne sie durchgeführt.");
  EXPECT_EQ(h.Rows().Count(), 450u);
}

// The feedback minimum is not sent to eBay, since the filter carries only the buying options.
// Instead it is applied to the rows: scores run from 0 to 449, so keeping those at 300 or above
// leaves 150.
TEST(BrowseSearchRun, TheFeedbackMinimumIsAppliedToTheRows) {
  TBrowseHarness h;
  h.Mask.FeedbackScoreMin = "300";
  h.Search();
  EXPECT_EQ(h.Rows().Count(), 150u);  // feedback scores 300 .. 449
  EXPECT_FALSE(h.Rows().Contains("500000000299"));
  EXPECT_TRUE(h.Presenter.Shown.empty());
  EXPECT_EQ(h.Stub.AskedFilters().front(), "buyingOptions:{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}");
}

// The first page of 200 rows is kept. The failures at offsets 200 and 400 produce exactly one
// error message, and the status line is cleared.
TEST(BrowseSearchRun, AnEbayErrorInTheMiddleKeepsTheRowsReadSoFar) {
  TBrowseHarness h;
  h.Stub.FailFromOffset = 200;
  h.Search();
  EXPECT_TRUE(h.Enabled);
  EXPECT_EQ(h.Rows().Count(), 200u);
  ASSERT_EQ(h.Presenter.Shown.size(), 1u);
  EXPECT_EQ(h.Presenter.Shown[0].Headline, "eBay-API-Fehler");
  EXPECT_EQ(h.Presenter.Shown[0].Text, "Fehlercode 12001 - EBAY Error : The filter is invalid.\n\nFunktion: search");
  EXPECT_EQ(h.Statuses.last(), "");
}

TEST(BrowseSearchRun, CancelKeepsTheRowsReadSoFar) {
  TBrowseHarness h;
  // One request at a time with 30 ms per page spreads 2,000 listings over ten slow pages, so the
  // pump below stops after about two pages with the run still going.
  h.Run->ParallelRequests = 1;
  h.Stub.Total = 2000;
  h.Stub.Delay = 30;
  h.Run->ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return h.Rows().Count() >= 400 || !h.Run->IsRunning(); });
  ASSERT_TRUE(h.Run->IsRunning());
  h.Run->ActCancelExecute();
  EXPECT_FALSE(h.Run->IsRunning());
  EXPECT_TRUE(h.Enabled);
  const size_t rows = h.Rows().Count();
  EXPECT_GE(rows, 400u);
  EXPECT_LT(rows, 2000u);
  EXPECT_EQ(h.Statuses.last(), QString("%1 Artikel gefunden (Suche abgebrochen)").arg(QLocale(QLocale::German).toString(qlonglong(rows))));
  EXPECT_TRUE(h.Presenter.Shown.empty());
  // These waits give replies still in flight a chance to land; the row count must stay unchanged,
  // proving that cancel drops late pages.
  for (int i = 0; i < 10; ++i) XenoWaitForCompletions(std::chrono::milliseconds(10));
  EXPECT_EQ(h.Rows().Count(), rows);
}

}  // namespace
