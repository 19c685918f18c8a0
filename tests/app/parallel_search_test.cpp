// Searches whose pages are fetched side by side and typo searches sent in several requests,
// against the sandbox over HTTP, for both services: the rows equal those of a one-at-a-time run
// and of the single searches, cancel stops every call, an error in the middle is shown once.
#include <gtest/gtest.h>

#include <QLocale>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sandbox/search_engine.h"
#include "sandbox_everything.h"
#include "sandbox_fixture.h"
#include "search_run_harness.h"
#include "search/typo_variants.h"

namespace {

struct TParallelHarness : TSearchRunHarness {
  TParallelHarness(sandbox::ServiceOptions options, TSearchApi api, int parallel) : TSearchRunHarness(std::move(options)) {
    Run.Api = api;
    Run.ParallelRequests = parallel;
  }

  // Every row as text, in Nr order: what two runs must agree on.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> rows;
    Rows().ForEach([&](const TResultRow& row) {
      rows.push_back(row.Nr + '|' + row.Title.value_or("") + '|' + std::to_string(row.Gesamt.value_or(-1)) + '|' +
                     row.Category.value_or(""));
    });
    return rows;
  }
  std::set<std::string> ItemNumbers() {
    std::set<std::string> numbers;
    Rows().ForEach([&](const TResultRow& row) { numbers.insert(row.Nr); });
    return numbers;
  }
};

const char* ParallelApiName(TSearchApi api) { return api == TSearchApi::Browse ? "Browse" : "Finding"; }

class ParallelSearch : public ::testing::TestWithParam<TSearchApi> {};

std::string ParallelServiceName(const ::testing::TestParamInfo<TSearchApi>& info) { return ParallelApiName(info.param); }

TEST_P(ParallelSearch, GiveTheSameRowsWithOneAndWithEightCallsAtOnce) {
  const sandbox::ServiceOptions options = TSandboxFixture::Small(2600, 200);
  TParallelHarness one(options, GetParam(), 1);
  SearchEverything(one.Mask);
  one.Mask.PriceMax = "400";
  one.Search();
  ASSERT_GT(one.Rows().Count(), 1000u);  // many pages of either service

  TParallelHarness eight(options, GetParam(), 8);
  eight.Mask = one.Mask;
  eight.Search();
  EXPECT_EQ(eight.Snapshot(), one.Snapshot());
  EXPECT_EQ(eight.Statuses, one.Statuses);
  EXPECT_EQ(eight.ProgressMaximum, one.ProgressMaximum);
  EXPECT_EQ(eight.Progress, eight.ProgressMaximum);  // every page counted once
  EXPECT_TRUE(eight.F.Presenter.Shown.empty());
  EXPECT_EQ(TeBay::BusyCount(), 0);
}

TEST_P(ParallelSearch, SearchEveryTypoVariantAndMergeTheSingleSearches) {
  const sandbox::ServiceOptions options = TSandboxFixture::Small(3000, 200);
  const QString text = QStringLiteral("kinderwagen");
  const QStringList expressions = BuildTypoExpressions(
      text, GetParam() == TSearchApi::Browse ? kBrowseKeywordsLength : kFindingKeywordsLength);
  ASSERT_GT(expressions.size(), 1);

  TParallelHarness typo(options, GetParam(), 6);
  typo.Mask.SearchText = text;
  typo.Mask.Tippfehler = true;
  typo.Search();
  EXPECT_TRUE(typo.F.Presenter.Asked.empty());
  EXPECT_EQ(typo.Run.RequestCount(), expressions.size());
  EXPECT_EQ(typo.Statuses.last(), QStringLiteral("%1 Artikel gefunden (%2 Tippfehler-Varianten in %3 Abfragen)")
                                      .arg(typo.Rows().Count())
                                      .arg(BuildTypoVariantList(text).size())
                                      .arg(expressions.size()));

  // Each expression searched on its own, one after the other: the merged rows are their union.
  std::set<std::string> united;
  TParallelHarness single(options, GetParam(), 1);
  for (const QString& expression : expressions) {
    single.Mask.SearchText = expression;
    single.F.Presenter.Answer = false;  // nothing found: no retry
    single.Search();
    const std::set<std::string> found = single.ItemNumbers();
    united.insert(found.begin(), found.end());
  }
  EXPECT_FALSE(united.empty());
  EXPECT_EQ(typo.ItemNumbers(), united);
  EXPECT_EQ(typo.Rows().Count(), united.size());  // each listing once
}

TEST_P(ParallelSearch, CancelStopsEveryRunningCallAndIngestsNoLaterPage) {
  TParallelHarness h(TSandboxFixture::Small(4000, 200), GetParam(), 8);
  sandbox::FaultSettings slow;
  slow.DelayMs = 150;
  h.F.Service.SetFaults(slow);
  SearchEverything(h.Mask);
  h.Run.ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return h.Progress >= 2 || !h.Run.IsRunning(); });
  ASSERT_TRUE(h.Run.IsRunning());
  ASSERT_GT(TeBay::BusyCount(), 1);  // pages are being fetched side by side
  h.Run.ActCancelExecute();
  EXPECT_EQ(TeBay::BusyCount(), 0);  // every call has ended
  EXPECT_FALSE(h.Run.IsRunning());
  EXPECT_TRUE(h.Enabled);
  const size_t rows = h.Rows().Count();
  const int pages = h.Progress;
  EXPECT_GT(rows, 0u);
  EXPECT_EQ(h.Statuses.last(), QStringLiteral("%1 Artikel gefunden (Suche abgebrochen)").arg(QLocale(QLocale::German).toString(qlonglong(rows))));
  EXPECT_TRUE(h.F.Presenter.Shown.empty());
  for (int i = 0; i < 40; ++i) XenoWaitForCompletions(std::chrono::milliseconds(10));  // nothing arrives late
  EXPECT_EQ(h.Rows().Count(), rows);
  EXPECT_EQ(h.Progress, pages);
}

// The listings of Finding's first `pages` pages of "everything" on the German marketplace, as the
// sandbox's own search finds them and its pages cut them (a page boundary may let a listing
// recur, as eBay's do): the witness of what a run that stops there has read. The request is the
// one the program sends for the mask: the keywords and the filter hiding duplicates.
std::set<std::string> FindingListingsOfFirstPages(const sandbox::SandboxService& service, int pages) {
  sandbox::SearchRequest request;
  request.Keywords = kEverything.toStdString();
  request.DescriptionSearch = true;
  request.ItemFilters = {{"HideDuplicateItems", {"true"}}};
  request.EntriesPerPage = 100;
  const sandbox::MarketplaceListings& site = *service.Data().ForSite("EBAY-DE");
  auto matched = sandbox::MatchingListings(site, service.Data().Categories(), request, sandbox::NowMillis());
  const auto& matches = std::get<std::vector<uint32_t>>(matched);
  std::set<std::string> numbers;
  for (int page = 1; page <= pages; ++page) {
    request.PageNumber = page;
    for (const sandbox::Listing* listing : sandbox::PageOfMatches(site, matches, request).Items)
      numbers.insert(listing->ItemId);
  }
  return numbers;
}

TEST_P(ParallelSearch, AnErrorOnPageSevenOfTwentyKeepsTheSixPagesBeforeAndIsShownOnce) {
  const bool browse = GetParam() == TSearchApi::Browse;
  const size_t pageSize = browse ? 200 : 100;
  const sandbox::ServiceOptions options = TSandboxFixture::Small(static_cast<int>(20 * pageSize), 200);
  sandbox::FaultSettings faults;
  faults.Ack.Ack = sandbox::AckFault::Kind::Failure;
  faults.Ack.ErrorId = 18;
  faults.Ack.Page = 7;
  std::set<std::string> oneAtATime;
  for (int parallel : {1, 8}) {
    SCOPED_TRACE(parallel);
    TParallelHarness h(options, GetParam(), parallel);
    h.F.Service.SetFaults(faults);
    SearchEverything(h.Mask);
    h.Search();
    EXPECT_TRUE(h.Enabled);
    EXPECT_EQ(TeBay::BusyCount(), 0);
    EXPECT_EQ(h.Progress, 6);
    ASSERT_EQ(h.F.Presenter.Shown.size(), 1u);
    EXPECT_EQ(h.F.Presenter.Shown[0].Headline, "eBay-API-Fehler");
    EXPECT_EQ(h.Statuses.last(), "");
    EXPECT_NE(h.Run.ErrorKind(), xekNone);
    if (!browse) {
      EXPECT_EQ(h.ItemNumbers(), FindingListingsOfFirstPages(h.F.Service, 6));
    }
    if (parallel == 1) oneAtATime = h.ItemNumbers();
    else EXPECT_EQ(h.ItemNumbers(), oneAtATime);
  }
  EXPECT_GT(oneAtATime.size(), 5 * pageSize);
}

INSTANTIATE_TEST_SUITE_P(Table, ParallelSearch, ::testing::Values(TSearchApi::Finding, TSearchApi::Browse), ParallelServiceName);

}  // namespace
