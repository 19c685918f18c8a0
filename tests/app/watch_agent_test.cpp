// The search agent against the sandbox over HTTP, through both services: the first run records
// without reporting, a listing added afterwards is reported once and never again (also not by a
// new agent on the same database, as after a restart), a mistyped title is found by a watched
// typo search, failures become the search's state and never a dialog, and the window's own
// search keeps its result table while the agent runs beside it.
#include <gtest/gtest.h>

#include <QLocale>
#include <set>
#include <utility>

#include "app/core/search_run.h"
#include "app/core/watch_agent.h"
#include "case_name.h"
#include "data/search_record.h"
#include "sandbox_everything.h"
#include "sandbox_fixture.h"
#include "search/countries.h"
#include "search/typo_variants.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"

namespace {

struct TReported {
  QString Search;
  std::string Nr;
  std::string Title;
};

class WatchAgent : public ::testing::TestWithParam<TSearchApi> {
 protected:
  WatchAgent() : F(TSandboxFixture::Small(450)) { F.DM->StartDatabase(F.Folder.path()); }

  QString AddWatched(const QString& name, const QString& keywords, bool typo = false) {
    TSearchMask mask;
    mask.CountryText = CountryLabel(0);
    mask.SearchText = keywords;
    mask.IncludeDescription = keywords == kEverything;
    mask.Tippfehler = typo;
    EXPECT_EQ(SaveSearchToRecord(F.DM->QrySearches, mask, false, name), QString());
    const QString id = F.DM->QrySearches.Value("Id").toString();
    EXPECT_TRUE(TWatchStore(F.DM->Database).SetWatched(id, true));
    return id;
  }

  // One run of a new agent, as a program started afresh would do it.
  std::vector<TReported> RunOnce(TWatchRunSummary* summary = nullptr) {
    TWatchAgent agent(F.DM->Database, F.DM->CategoryLookup(), {IniFileName(), GetParam(), {}});
    std::vector<TReported> reported;
    agent.OnNewListing = [&](const TWatchedSearch& s, const TResultRow& row) {
      reported.push_back({s.Txt, row.Nr, row.Title.value_or("")});
    };
    EXPECT_TRUE(agent.Start());
    TSandboxFixture::PumpUntil([&] { return !agent.Running(); });
    EXPECT_FALSE(agent.Running());
    if (summary) *summary = agent.Summary();
    return reported;
  }

  TWatchState State(const QString& id) { return TWatchStore(F.DM->Database).State(id); }

  TSandboxFixture F;
};

TEST_P(WatchAgent, ReportsAListingAddedAfterTheFirstRunOnceAndNeverAgain) {
  const QString id = AddWatched("Alles", kEverything);
  EXPECT_TRUE(RunOnce().empty());  // the first run records what exists
  EXPECT_TRUE(State(id).Recorded);
  EXPECT_EQ(State(id).State, "OK");
  EXPECT_EQ(TWatchStore(F.DM->Database).UnlookedCount(), 0);  // nothing of it is news

  const std::vector<std::string> added = F.Service.AddListings("EBAY-DE", {"Kinderwagen Emmaljunga blau"});
  ASSERT_EQ(added.size(), 1u);
  const std::vector<TReported> second = RunOnce();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Nr, added[0]);
  EXPECT_EQ(second[0].Title, "Kinderwagen Emmaljunga blau");
  EXPECT_EQ(second[0].Search, "Alles");
  const QList<TSeenListing> unlooked = TWatchStore(F.DM->Database).Unlooked();
  ASSERT_EQ(unlooked.size(), 1);
  EXPECT_EQ(unlooked[0].ItemId.toStdString(), added[0]);

  EXPECT_TRUE(RunOnce().empty());  // a restarted agent knows it too
  EXPECT_TRUE(F.Presenter.Shown.empty());
}

TEST_P(WatchAgent, ReadsOnlyUntilItMeetsAListingItHasSeen) {
  AddWatched("Alles", kEverything);
  RunOnce();
  const long long before = F.Service.BrowseRequests();
  F.Service.AddListings("EBAY-DE", {"Kinderwagen eins", "Kinderwagen zwei"});
  TWatchRunSummary summary;
  EXPECT_EQ(RunOnce(&summary).size(), 2u);
  EXPECT_EQ(summary.NewListings, 2);
  if (GetParam() == TSearchApi::Browse) {
    EXPECT_EQ(F.Service.BrowseRequests() - before, 1);  // one page
  }
}

TEST_P(WatchAgent, FindsAMistypedTitleThroughAWatchedTypoSearch) {
  ASSERT_TRUE(BuildTypoVariantList("kinderwagen").contains("kinderwgen"));
  const QString typo = AddWatched("Kinderwagen", "kinderwagen", true);
  AddWatched("Kinderwagen ohne Tippfehler", "kinderwagen", false);
  RunOnce();
  EXPECT_EQ(State(typo).State, "OK");
  const std::vector<std::string> added = F.Service.AddListings("EBAY-DE", {"Kinderwgen Bugaboo Fox"});
  const std::vector<TReported> reported = RunOnce();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Search, "Kinderwagen");
  EXPECT_EQ(reported[0].Nr, added[0]);
}

// A word to exclude, typed in Finding's syntax: Browse cannot send it, the agent leaves the
// listings out by title as the window's search does.
TEST_P(WatchAgent, LeavesOutWhatTheKeywordTextExcludes) {
  const QString id = AddWatched("Kinderwagen heil", "kinderwagen -defekt");
  RunOnce();
  EXPECT_EQ(State(id).State, "OK");
  const std::vector<std::string> added =
      F.Service.AddListings("EBAY-DE", {"Kinderwagen Bugaboo defekt", "Kinderwagen Bugaboo heil"});
  ASSERT_EQ(added.size(), 2u);
  const std::vector<TReported> reported = RunOnce();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].Nr, added[1]);
}

TEST_P(WatchAgent, KeepsAFailureAsTheSearchsStateAndShowsNoDialog) {
  const QString id = AddWatched("Alles", kEverything);
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Failure, 10001};
  F.Service.SetFaults(faults);
  TWatchRunSummary summary;
  EXPECT_TRUE(RunOnce(&summary).empty());
  EXPECT_TRUE(summary.AllFailed());
  EXPECT_NE(State(id).State, "OK");
  EXPECT_TRUE(State(id).State.contains("10001")) << State(id).State.toStdString();
  EXPECT_FALSE(State(id).Recorded);
  EXPECT_TRUE(F.Presenter.Shown.empty());

  F.Service.SetFaults({});  // the next interval tries again
  EXPECT_TRUE(RunOnce(&summary).empty());
  EXPECT_FALSE(summary.AllFailed());
  EXPECT_EQ(State(id).State, "OK");
  EXPECT_TRUE(State(id).Recorded);
}

// A full disk stops a search without losing a listing: none of its page is recorded or reported,
// and the next run, with room again, reports them all.
TEST_P(WatchAgent, AFullDiskLosesNoListing) {
  AddWatched("Alles", kEverything);
  RunOnce();
  std::vector<std::string> titles;  // more than the file's last pages take
  for (int i = 0; i < 60; ++i) titles.push_back("Kinderwagen Joolz Nr. " + std::to_string(i));
  const std::vector<std::string> added = F.Service.AddListings("EBAY-DE", titles);
  F.DM->Database.Exec("PRAGMA max_page_count = 1");  // nothing more fits into the file
  TWatchRunSummary summary;
  EXPECT_TRUE(RunOnce(&summary).empty());
  EXPECT_EQ(summary.DatabaseFailed, 1);
  EXPECT_EQ(TWatchStore(F.DM->Database).UnlookedCount(), 0);

  F.DM->Database.Exec("PRAGMA max_page_count = 1073741823");
  std::set<std::string> reported;
  for (const TReported& r : RunOnce(&summary)) reported.insert(r.Nr);
  EXPECT_EQ(reported, std::set<std::string>(added.begin(), added.end()));
  EXPECT_EQ(summary.DatabaseFailed, 0);
  EXPECT_TRUE(F.Presenter.Shown.empty());
}

TEST_P(WatchAgent, LeavesTheWindowsResultTableAloneWhileTheUsersSearchRuns) {
  AddWatched("Alles", kEverything);
  RunOnce();
  F.Service.AddListings("EBAY-DE", {"Kinderwagen Teutonia"});

  // The user searches another marketplace: no listing the agent reads belongs in the window's table.
  TSearchMask mask;
  mask.CountryText = CountryLabel(0);
  mask.Plattform = 1;  // eBay.at
  SearchEverything(mask);
  TSearchRun run(*F.DM, {[&] { return mask; }, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                 QLocale(QLocale::German, QLocale::Germany));
  run.Api = GetParam();
  auto rowsOf = [&] {
    std::set<std::string> rows;
    F.DM->QryResults.ForEach([&](const TResultRow& row) { rows.insert(row.Nr); });
    return rows;
  };
  run.ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return !run.IsRunning(); });
  const std::set<std::string> alone = rowsOf();
  ASSERT_GT(alone.size(), 100u);

  TWatchAgent agent(F.DM->Database, F.DM->CategoryLookup(), {IniFileName(), GetParam(), {}});
  int reported = 0;
  agent.OnNewListing = [&](const TWatchedSearch&, const TResultRow&) { ++reported; };
  run.ActSearchExecute();
  ASSERT_TRUE(agent.Start());
  TSandboxFixture::PumpUntil([&] { return !run.IsRunning() && !agent.Running(); });
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(rowsOf(), alone);
  EXPECT_TRUE(F.Presenter.Shown.empty());
}

// The searches run side by side as many at a time as the settings' ParallelRequests allow.
TEST_P(WatchAgent, RunsAsManySearchesAtOnceAsTheSettingAllows) {
  for (const char* name : {"Eins", "Zwei", "Drei", "Vier"}) AddWatched(name, "kinderwagen");  // a page each
  sandbox::FaultSettings slow;
  slow.DelayMs = 200;  // every search is still running when the agent's start returns
  F.Service.SetFaults(slow);
  for (const auto& [setting, atOnce] : {std::pair{QStringLiteral("1"), 1}, std::pair{QStringLiteral("3"), 3},
                                        std::pair{QString(), 4}}) {  // absent: 6, more than are watched
    SCOPED_TRACE(setting.toStdString());
    TkivIniFile ini(IniFileName());
    if (setting.isEmpty()) ini.DeleteKey("eBaySession", "ParallelRequests");
    else ini.WriteString("eBaySession", "ParallelRequests", setting);
    TWatchAgent agent(F.DM->Database, F.DM->CategoryLookup(), {IniFileName(), GetParam(), {}});
    ASSERT_TRUE(agent.Start());
    EXPECT_EQ(TeBay::BusyCount(), atOnce);
    TSandboxFixture::PumpUntil([&] { return !agent.Running(); });
    EXPECT_EQ(agent.Summary().Failed, 0);
  }
}

// The budget counts each watched search once, a split typo search with each of its requests.
TEST_P(WatchAgent, BudgetCountsEveryRequestOfTheWatchedSearches) {
  AddWatched("Alles", kEverything);
  const QString typo = AddWatched("Kinderwagen", "kinderwagen", true);
  const int typoRequests = static_cast<int>(BuildTypoExpressions("kinderwagen", WatchKeywordsLength(GetParam())).size());
  ASSERT_GT(typoRequests, GetParam() == TSearchApi::Browse ? 1 : 0);
  const int perDay = 24 * 60 / 15;
  EXPECT_EQ(WatchedSearchesBudget(F.DM->Database, 15, GetParam()).CallsPerDay, (1 + typoRequests) * perDay);

  TSearchMask again;  // the watched typo search once more, changed: counted once
  again.SearchText = "kinderwagen";
  TSearchMask added;
  added.SearchText = "buggy";
  EXPECT_EQ(WatchedSearchesBudget(F.DM->Database, 15, GetParam(), {{{typo, "Kinderwagen"}, again}, {{"", "Buggy"}, added}})
                .CallsPerDay,
            3 * perDay);

  // An OR text of 239 characters: Finding takes it in one request, Browse's q of 100 characters
  // in three (eleven alternatives of seven letters each, then eleven, then eight).
  QStringList colours;
  for (int i = 0; i < 30; ++i) colours << QStringLiteral("farbe%1").arg(i, 2, 10, QLatin1Char('0'));
  TSearchMask longOr;
  longOr.SearchText = "(" + colours.join(',') + ")";
  EXPECT_EQ(WatchedSearchesBudget(F.DM->Database, 15, GetParam(), {{{"", "Farben"}, longOr}}).CallsPerDay,
            (1 + typoRequests + (GetParam() == TSearchApi::Browse ? 3 : 1)) * perDay);
}

using WatchAgentBrowse = WatchAgent;

// The searches of a run fetch eBay's application token once between them, and the agent's next
// runs reuse it while it lasts; keys changed in the settings meanwhile are used at once.
TEST_P(WatchAgentBrowse, SearchesAndRunsShareOneTokenUntilTheKeysChange) {
  for (const char* name : {"Eins", "Zwei", "Drei", "Vier"}) AddWatched(name, "kinderwagen");
  TWatchAgent agent(F.DM->Database, F.DM->CategoryLookup(), {IniFileName(), TSearchApi::Browse, {}});
  auto run = [&] {
    EXPECT_TRUE(agent.Start());
    TSandboxFixture::PumpUntil([&] { return !agent.Running(); });
    return agent.Summary();
  };
  const long long before = F.Service.TokenRequests();
  EXPECT_EQ(run().Failed, 0);
  EXPECT_EQ(F.Service.TokenRequests() - before, 1);
  EXPECT_EQ(run().Failed, 0);
  EXPECT_EQ(F.Service.TokenRequests() - before, 1);

  TkivIniFile(IniFileName()).WriteString("eBaySession", "AppID", "Schluessel-eines-anderen");
  EXPECT_TRUE(run().AllFailed());  // the token service refuses the new keys
  EXPECT_GT(F.Service.TokenRequests() - before, 1);
}

std::string ServiceName(const ::testing::TestParamInfo<TSearchApi>& info) {
  return info.param == TSearchApi::Browse ? "Browse" : "Finding";
}

INSTANTIATE_TEST_SUITE_P(Services, WatchAgentBrowse, ::testing::Values(TSearchApi::Browse), ServiceName);
INSTANTIATE_TEST_SUITE_P(Services, WatchAgent, ::testing::Values(TSearchApi::Browse, TSearchApi::Finding), ServiceName);

}  // namespace
