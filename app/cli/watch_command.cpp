/*
 * Implements the watch subcommand: add, list and remove change which saved searches are watched,
 * and any other arguments run the watch agent, once or every configured interval until Ctrl+C or
 * SIGTERM. Each path opens the database through TCliData first, which throws when the database is
 * unusable; RunWatchCommand catches that and database errors and returns exit code 1. The agent
 * prints one TSV row per new listing on standard output; messages go to standard error.
 */
#include "watch_command.h"

#include <QLocale>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/core/watch_agent.h"
#include "cli_exit_codes.h"
#include "cli_presenter.h"
#include "data/dm_database.h"
#include "data/search_record.h"
#include "data/session_config.h"
#include "data/watch_list.h"
#include "shell/watch_options.h"
#include "ebaykit/xeno_completion_queue.h"
#include "result_tsv.h"
#include "search_options.h"
#include "search/request_builder.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"

namespace {

std::atomic<bool> gWatchInterrupted{false};

void OnWatchInterrupt(int) { gWatchInterrupted = true; }

int WatchUsage() {
  std::fprintf(stderr,
               "usage: virelo-cli watch [--once] [--name NAME] [--api finding|browse]\n"
               "       virelo-cli watch add NAME [options of virelo-cli search]\n"
               "       virelo-cli watch list\n"
               "       virelo-cli watch remove NAME\n");
  return kExitUsage;
}

void PrintLine(const QString& text) { std::printf("%s\n", qPrintable(text)); }

// The database could not be opened, created or read: its message is on standard error already.
struct TDatabaseUnusable {};

// The data module with its database opened; messages go to standard error. A database that is not
// usable as a file ends the command after its first message: a watched search kept in memory
// would be lost when the command ends.
struct TCliData {
  // Declared before DM because members are built in declaration order and DM is handed this
  // presenter.
  TCliPresenter Presenter{stderr, stderr, false};
  TDMDB DM{Presenter};
  TCliData() {
    if (!DM.StartDatabase()) throw TDatabaseUnusable();
  }
};

TSearchApi StoredApi() { return ReadSearchApi(TkivIniFile(IniFileName())); }

// Builds a session from the settings file only to ask whether the keys for this API are set.
bool KeysPresent(TSearchApi api) {
  TeBaySession session;
  ConfigureSession(session, IniFileName());
  return HasWatchKeys(session, api);
}

int RunOnce(TDMDB& dm, TWatchAgent& agent) {
  // Each run assigns the same printer again; rows are written as they arrive, not after the run.
  agent.OnNewListing = [](const TWatchedSearch&, const TResultRow& row) {
    WriteResultTsvRow(stdout, row);
  };
  if (!agent.Start()) return kExitOk;  // nothing watched
  while (agent.Running()) {
    XenoWaitForCompletions(std::chrono::milliseconds(50));
    // Abort is requested on every pass after an interrupt; the loop still waits until the agent
    // reports it has stopped.
    if (gWatchInterrupted) agent.Abort();
  }
  std::fflush(stdout);
  (void)dm;
  // A search the database stopped has not recorded what it met: the run is not complete.
  if (agent.Summary().DatabaseFailed > 0) return kExitFailure;
  // Exit code 3 only when the summary reports that all failed; a partly failed run exits 0.
  return agent.Summary().AllFailed() ? kExitEbayError : kExitOk;
}

int RunAgent(const QStringList& args) {
  bool once = false;
  QString name;
  std::optional<TSearchApi> api;
  // Any other argument, --name without a value or --api with a word other than browse or finding
  // gives the usage text.
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--once")) once = true;
    else if (args[i] == QLatin1String("--name") && i + 1 < args.size()) name = args[++i];
    else if (args[i] == QLatin1String("--api") && i + 1 < args.size() &&
             (args[i + 1] == QLatin1String("browse") || args[i + 1] == QLatin1String("finding")))
      api = args[++i] == QLatin1String("browse") ? TSearchApi::Browse : TSearchApi::Finding;
    else return WatchUsage();
  }
  // The database is opened before the keys are checked, so a database problem is reported first.
  TCliData data;
  TWatchSettings settings;
  settings.IniFileName = IniFileName();
  settings.Api = api ? *api : StoredApi();
  settings.GlobalExclusions =
      SplitCommaText(TkivIniFile(IniFileName()).ReadString(QStringLiteral("Options"), QStringLiteral("EdtExcludeSellers"), QString()));
  if (!KeysPresent(settings.Api)) {
    std::fprintf(stderr, "virelo-cli watch: Zugang fehlt – die eBay-Schlüssel sind nicht eingerichtet.\n");
    return kExitEbayError;
  }
  TWatchAgent agent(data.DM.Database, data.DM.CategoryLookup(), settings);
  agent.OnlyName = name;
  // With --name, the name must match at least one watched search, else exit 1 before any signal
  // handler is installed.
  if (!name.isEmpty() && WatchedMasks(data.DM.Database, name).isEmpty()) {
    std::fprintf(stderr, "virelo-cli watch: keine beobachtete Suche »%s«\n", qPrintable(name));
    return kExitFailure;
  }
  gWatchInterrupted = false;
  std::signal(SIGINT, OnWatchInterrupt);
  std::signal(SIGTERM, OnWatchInterrupt);
  int result = RunOnce(data.DM, agent);
  while (!once && !gWatchInterrupted) {
    // The interval is read from the settings again before each wait, so a change takes effect from
    // the next round; the wait sleeps in 200 ms slices to notice a signal.
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::minutes(ReadWatchOptions(TkivIniFile(IniFileName())).IntervalMinutes);
    while (!gWatchInterrupted && std::chrono::steady_clock::now() < due) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!gWatchInterrupted) result = RunOnce(data.DM, agent);
  }
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // A continuous run stopped by a signal exits 0; with --once the result of the single run stands
  // even if interrupted.
  return gWatchInterrupted && !once ? kExitOk : result;
}

int AddWatch(const QStringList& args) {
  // NAME must come first and must not look like an option, so "watch add --keywords x" is a usage
  // error.
  if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) return WatchUsage();
  const QString name = args.first();
  QString error;
  const std::optional<TSearchOptions> options = ParseSearchOptions(args.mid(1), error);
  if (!options) {
    std::fprintf(stderr, "virelo-cli watch add: %s\n", qPrintable(error));
    return kExitUsage;
  }
  TCliData data;
  TDMDB& dm = data.DM;
  TWatchStore store(dm.Database);
  const QStringList ids = store.IdsNamed(name);
  // "watch add NAME" alone watches the saved search of that name as it is.
  const bool keepRow = !ids.isEmpty() && args.size() == 1;
  // With keepRow the mask is replaced by the one loaded from the first saved search of that name.
  TSearchMask mask = options->Mask;
  if (keepRow) {
    if (!LoadSearchFromRecord(dm.QrySearches, ids.first(), mask)) return kExitFailure;
  }
  const TSearchApi api = options->Api ? *options->Api : StoredApi();
  // The budget is checked with this search included before anything is saved, so a refused add
  // leaves the database unchanged; with no saved search of that name the id passed is empty.
  const TWatchBudget budget = WatchedSearchesBudget(dm.Database, ReadWatchOptions(TkivIniFile(IniFileName())).IntervalMinutes,
                                                    api, {{{ids.value(0), name}, mask}});
  if (!budget.Allowed) {
    std::fprintf(stderr, "virelo-cli watch add: %s\n", qPrintable(budget.Refusal));
    return kExitFailure;
  }
  if (!keepRow) {
    // When several saved searches share the name, only the first is overwritten.
    const bool overwrite = !ids.isEmpty() && dm.QrySearches.Locate(QStringLiteral("Id"), ids.first());
    const QString saveError = SaveSearchToRecord(dm.QrySearches, mask, overwrite, name);
    if (!saveError.isEmpty()) {
      std::fprintf(stderr, "virelo-cli watch add: %s\n", qPrintable(saveError));
      return kExitFailure;
    }
  }
  // The id is read from the current record of QrySearches, so the steps above must leave it on the
  // search being watched.
  store.SetWatched(dm.QrySearches.Value(QStringLiteral("Id")).toString(), true);
  return kExitOk;
}

int ListWatches() {
  TCliData data;
  TWatchStore store(data.DM.Database);
  const bool keys = KeysPresent(StoredApi());
  const QLocale german(QLocale::German, QLocale::Germany);
  PrintLine(QStringLiteral("Bezeichnung\tLetzter Lauf\tZustand\tNeue Angebote"));
  const QList<TWatchedSearch> searches = store.WatchedSearches();
  QStringList ids;
  for (const TWatchedSearch& search : searches) ids << search.Id;
  const QHash<QString, TWatchListEntry> entries = ReadWatchList(store, ids);
  for (const TWatchedSearch& search : searches) {
    // A search without an entry gets a default-constructed one, whose invalid last run leaves that
    // column empty.
    const TWatchListEntry entry = entries.value(search.Id);
    const QString lastRun =
        entry.State.LastRun.isValid() ? german.toString(entry.State.LastRun.toLocalTime(), QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
    PrintLine(QStringLiteral("%1\t%2\t%3\t%4").arg(search.Txt, lastRun, WatchStateText(true, entry.State, keys)).arg(entry.Unlooked));
  }
  return kExitOk;
}

int RemoveWatch(const QStringList& args) {
  if (args.size() != 1) return WatchUsage();
  TCliData data;
  TWatchStore store(data.DM.Database);
  int removed = 0;
  // Every saved search of that name stops being watched; only calls that report a change are
  // counted.
  for (const QString& id : store.IdsNamed(args.first())) removed += store.SetWatched(id, false) ? 1 : 0;
  if (removed == 0) {
    std::fprintf(stderr, "virelo-cli watch remove: keine gespeicherte Suche »%s«\n", qPrintable(args.first()));
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunWatchCommand(const QStringList& args) {
  try {
    if (!args.isEmpty() && args.first() == QLatin1String("add")) return AddWatch(args.mid(1));
    // Anything not starting with add, list or remove, including no arguments at all, runs the
    // agent.
    if (!args.isEmpty() && args.first() == QLatin1String("list")) return args.size() == 1 ? ListWatches() : WatchUsage();
    if (!args.isEmpty() && args.first() == QLatin1String("remove")) return RemoveWatch(args.mid(1));
    return RunAgent(args);
  } catch (const TDatabaseError& e) {
    std::fprintf(stderr, "virelo-cli watch: %s\n", qPrintable(e.Message()));
    return kExitFailure;
  } catch (const TDatabaseUnusable&) {
    return kExitFailure;
  }
}
