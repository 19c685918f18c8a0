// virelo-cli end to end against an in-process sandbox: output, exit codes and the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "sandbox/service/sandbox_service.h"
#include "sandbox_everything.h"

namespace {

// The path is fixed at build time, so each test runs the built executable as a child process and
// sees only its output, exit code and files.
const QString kCli = QString(VIRELO_BIN_DIR) + "/virelo-cli";

// Result of one child run; Out and Err are decoded as UTF-8 after the process ends.
struct TCliRun {
  int ExitCode = -1;
  QString Out, Err;
};

// Each test gets a fresh temporary config folder and its own sandbox service, started in SetUp and
// stopped in TearDown, so files written by one test never reach another.
class CliFixture : public ::testing::Test {
 protected:
  QTemporaryDir Config;
  // The search tests below expect more than 100 result rows from these listings.
  sandbox::SandboxService Service{[] {
    sandbox::ServiceOptions o;
    o.Listings = 450;
    o.Categories = 150;
    return o;
  }()};

  void SetUp() override { Service.Start(); }
  void TearDown() override { Service.Stop(); }

  // withKeys false: no sandbox address, so neither keys nor a server are configured.
  TCliRun Run(const QStringList& args, bool withKeys = true) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without keys, all five variables are removed, so values from the test runner's own
    // environment cannot leak into the child.
    if (withKeys) env.insert("VIRELO_EBAY_BASE_URL", QString::fromStdString(Service.BaseUrl()));
    else for (const char* name : {"VIRELO_EBAY_BASE_URL", "VIRELO_EBAY_APP_ID", "VIRELO_EBAY_DEV_ID", "VIRELO_EBAY_CERT_ID", "VIRELO_EBAY_TOKEN"}) env.remove(name);
    // XDG_CONFIG_HOME points the child's data folder into Config, which is why the tests look
    // under Config.path() + "/Virelo".
    env.insert("XDG_CONFIG_HOME", Config.path());
    // A fixed locale keeps the child's output independent of the machine that runs the tests.
    env.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(env);
    process.start(kCli, args);
    // Waits at most 120000 ms. Both streams are read only after the wait, so a run's whole output
    // is collected at once.
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }
};

// A refresh writes Categories.bin and records CategoryUpdateTime in Virelo.ini. The list then
// prints "id\tname" rows with the root "0\tAlle" first, and a second refresh reports that no
// update is needed.
TEST_F(CliFixture, CategoriesRefreshListAndPath) {
  const TCliRun refresh = Run({"categories", "refresh"});
  ASSERT_EQ(refresh.ExitCode, 0) << refresh.Err.toStdString();
  EXPECT_TRUE(refresh.Out.startsWith("Aktualisierung erfolgreich\nDie Kategorien wurden erfolgreich aktualisiert."));
  EXPECT_TRUE(QFile::exists(Config.path() + "/Virelo/Categories.bin"));
  QFile ini(Config.path() + "/Virelo/Virelo.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("CategoryUpdateTime="));

  const QStringList lines = Run({"categories", "list"}).Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 1);
  EXPECT_EQ(lines[0], "0\tAlle");
  const QString id = lines[1].section('\t', 0, 0);
  // section('\t', 1) takes everything after the first tab, so a name keeps any later text whole.
  const QString name = lines[1].section('\t', 1);
  // The expected path is the name alone, so the first listed category must sit directly below the
  // root.
  EXPECT_EQ(Run({"categories", "path", id}).Out, name + "\n");

  const TCliRun again = Run({"categories", "refresh"});
  EXPECT_EQ(again.ExitCode, 0);
  EXPECT_TRUE(again.Out.startsWith("Aktualisierung nicht notwendig"));
}

TEST_F(CliFixture, ACacheThatCannotBeWrittenIsReportedOnceAndLeavesNoTemporaryFile) {
  // The directory blocks both writing the cache file and renaming a temporary file onto it.
  ASSERT_TRUE(QDir(Config.path()).mkpath("Virelo/Categories.bin"));  // a folder where the file belongs
  const TCliRun refresh = Run({"categories", "refresh"});
  EXPECT_NE(refresh.ExitCode, 0);
  EXPECT_EQ(refresh.Err.count("cannot write"), 1) << refresh.Err.toStdString();
  // The pattern also matches folders and names with suffixes, so any temporary file left next to
  // the blocking folder would show up here.
  const QStringList left = QDir(Config.path() + "/Virelo").entryList({"Categories.bin*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_EQ(left, QStringList{"Categories.bin"}) << left.join(' ').toStdString();
}

TEST_F(CliFixture, SearchPrintsTheResultTable) {
  const TCliRun run = Run({"search", "--keywords", kEverything, "--description", "--no"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  const QStringList lines = run.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 100);
  EXPECT_TRUE(lines[0].startsWith("Artikel-Nr.\tArtikel\tSofort kaufen\tPreis\tGebote\t"));
  EXPECT_FALSE(lines[0].contains("Restzeit"));
  EXPECT_FALSE(lines[0].contains("\tBild\t"));
  // Every row, header included, must hold as many tabs as the header, so an empty field still
  // writes its tab.
  const int columns = lines[0].count('\t');
  for (const QString& line : lines) EXPECT_EQ(line.count('\t'), columns);
  EXPECT_TRUE(run.Err.contains(QString("%1 Artikel gefunden").arg(lines.size() - 1)) ||
              run.Err.contains("Artikel gefunden"));
}

// The keyword text in Finding's syntax: Browse, the default, cannot send a word to exclude; the
// command leaves out the rows whose title holds it and says so before the search.
TEST_F(CliFixture, SearchLeavesOutWhatTheKeywordTextExcludes) {
  // Counts result rows, with the header dropped by mid(1), whose second column, the title, holds
  // the word as a whole word in any case.
  auto titlesWith = [](const TCliRun& run, const QString& word) {
    int n = 0;
    for (const QString& line : run.Out.split('\n', Qt::SkipEmptyParts).mid(1))
      n += line.section('\t', 1, 1).contains(
               QRegularExpression("\\b" + word + "\\b", QRegularExpression::CaseInsensitiveOption))
               ? 1
               : 0;
    return n;
  };
  const TCliRun all = Run({"search", "--keywords", kEverything, "--description", "--no"});
  // The unfiltered search must contain such titles; otherwise the zero count below would prove
  // nothing.
  ASSERT_GT(titlesWith(all, "kinderwagen"), 0);
  const TCliRun run = Run({"search", "--keywords", kEverything + " -kinderwagen", "--description", "--no"});
  ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
  EXPECT_TRUE(run.Err.contains("Ausschlüsse (-kinderwagen) kann die Browse API nicht suchen")) << run.Err.toStdString();
  EXPECT_EQ(titlesWith(run, "kinderwagen"), 0);
  EXPECT_GT(run.Out.count('\n'), 100);

  // Keywords made only of an exclusion leave nothing to search for, which ends with exit code 2.
  const TCliRun onlyExclusion = Run({"search", "--keywords", "-kinderwagen"});
  EXPECT_EQ(onlyExclusion.ExitCode, 2);
  EXPECT_TRUE(onlyExclusion.Err.contains("Suche nur mit Ausschlüssen nicht möglich")) << onlyExclusion.Err.toStdString();
}

TEST_F(CliFixture, ExitCodes) {
  // Exit code 2 marks a search the command refuses before sending; 64 marks wrong usage, such as
  // an unknown option, marketplace or API, no command, or a missing argument.
  EXPECT_EQ(Run({"search", "--price-min", "12"}).ExitCode, 2);  // nothing to search for
  EXPECT_EQ(Run({"search", "--bogus"}).ExitCode, 64);
  EXPECT_EQ(Run({"search", "--marketplace", "18"}).ExitCode, 64);
  EXPECT_EQ(Run({"search", "--keywords", "x", "--api", "soap"}).ExitCode, 64);
  EXPECT_EQ(Run({}).ExitCode, 64);
  EXPECT_EQ(Run({"categories", "path"}).ExitCode, 64);

  const TCliRun none = Run({"search", "--keywords", "qqqxxzzyyvv"});
  EXPECT_EQ(none.ExitCode, 0);
  EXPECT_TRUE(none.Err.contains("Es wurden keine Artikel gefunden."));

  // Browse, the default, refuses a search by seller alone before it is sent.
  const TCliRun sellerOnly = Run({"search", "--seller", "niemand"});
  EXPECT_EQ(sellerOnly.ExitCode, 2);
  EXPECT_TRUE(sellerOnly.Err.contains("Suche nur nach Verkäufer nicht möglich")) << sellerOnly.Err.toStdString();

  sandbox::FaultSettings faults;
  // Every answer now reports failure with code 28. The Finding API is chosen so the seller-only
  // search is actually sent, and the failure gives exit code 3.
  faults.Ack = {sandbox::AckFault::Kind::Failure, 28};
  Service.SetFaults(faults);
  const TCliRun error = Run({"search", "--seller", "niemand", "--api", "finding"});
  EXPECT_EQ(error.ExitCode, 3);
  EXPECT_TRUE(error.Err.contains("Fehlercode 28 - Verkäufername existiert nicht")) << error.Err.toStdString();
  EXPECT_TRUE(error.Out.startsWith("Artikel-Nr."));  // the rows read so far (none) are printed
}

TEST_F(CliFixture, TypoVariants) {
  const TCliRun run = Run({"typo", "abc"});
  EXPECT_EQ(run.ExitCode, 0);
  // The comparison is exact, so the order of the variants is part of the expected output.
  EXPECT_EQ(run.Out, "(bc, bac, aabc, ac, acb, abbc, ab, abcc, sbc, anc, avc, abv, abx, aac, bbc, abb, acc, apc, abk)\n");
}

// The agent headless: a watched search set up, run, listed and ended from the command line.
TEST_F(CliFixture, WatchAddRunListAndRemove) {
  // An empty list prints only the header line.
  EXPECT_EQ(Run({"watch", "list"}).Out, "Bezeichnung\tLetzter Lauf\tZustand\tNeue Angebote\n");
  const TCliRun add = Run({"watch", "add", "Alles", "--keywords", kEverything, "--description"});
  ASSERT_EQ(add.ExitCode, 0) << add.Err.toStdString();
  // A new watch has an empty last-run column, the state "Noch nicht gelaufen" and 0 new offers.
  EXPECT_TRUE(Run({"watch", "list"}).Out.endsWith("Alles\t\tNoch nicht gelaufen\t0\n"));

  const TCliRun first = Run({"watch", "--once"});
  ASSERT_EQ(first.ExitCode, 0) << first.Err.toStdString();
  EXPECT_EQ(first.Out, "");  // the first run records what exists

  // AddListings returns the new item IDs; the first must open the only row the next run prints.
  const std::vector<std::string> added = Service.AddListings("EBAY-DE", {"Kinderwagen Hartan Racer"});
  const TCliRun second = Run({"watch", "--once"});
  ASSERT_EQ(second.ExitCode, 0) << second.Err.toStdString();
  const QStringList lines = second.Out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << second.Out.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(added[0]) + "\tKinderwagen Hartan Racer\t"));
  // The columns of "virelo-cli search": the same number of tabs as its header.
  const TCliRun search = Run({"search", "--keywords", kEverything, "--description", "--no"});
  EXPECT_EQ(lines[0].count('\t'), search.Out.section('\n', 0, 0).count('\t'));

  EXPECT_EQ(Run({"watch", "--once", "--name", "Alles"}).Out, "");  // never twice
  const QString list = Run({"watch", "list"}).Out;
  // After the runs the list shows the last run as dd.mm.yyyy hh:mm, the state OK and 1 new offer.
  // The run that found nothing new did not reset the count.
  EXPECT_TRUE(list.contains(QRegularExpression("\nAlles\t\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\tOK\t1\n"))) << list.toStdString();

  EXPECT_EQ(Run({"watch", "remove", "Alles"}).ExitCode, 0);
  EXPECT_EQ(Run({"watch", "list"}).Out, "Bezeichnung\tLetzter Lauf\tZustand\tNeue Angebote\n");
  // Removing an unknown name exits 1, as does running a removed watch by name.
  EXPECT_EQ(Run({"watch", "remove", "Niemand"}).ExitCode, 1);
  EXPECT_EQ(Run({"watch", "--once", "--name", "Alles"}).ExitCode, 1);  // no longer watched
  EXPECT_EQ(Run({"watch", "--bogus"}).ExitCode, 64);
}

TEST_F(CliFixture, WatchWithoutKeysExitsThreeAndListsTheMissingAccess) {
  // Adding a watch needs no keys, only the local data folder.
  ASSERT_EQ(Run({"watch", "add", "Alles", "--keywords", kEverything, "--description"}, false).ExitCode, 0);
  const TCliRun run = Run({"watch", "--once"}, false);
  EXPECT_EQ(run.ExitCode, 3);
  EXPECT_TRUE(run.Err.contains("Zugang fehlt")) << run.Err.toStdString();
  // The missing access is recorded as the watch's state, not only printed.
  EXPECT_TRUE(Run({"watch", "list"}, false).Out.endsWith("Alles\t\tZugang fehlt\t0\n"));
}

TEST_F(CliFixture, WatchExitsThreeWhenEbayFailsForEveryWatchedSearch) {
  ASSERT_EQ(Run({"watch", "add", "Alles", "--keywords", kEverything, "--description"}).ExitCode, 0);
  ASSERT_EQ(Run({"watch", "add", "Kinderwagen", "--keywords", "kinderwagen", "--typo"}).ExitCode, 0);
  sandbox::FaultSettings faults;
  faults.Ack = {sandbox::AckFault::Kind::Failure, 10001};
  // Code 10001 on every answer makes both watched searches fail, giving exit 3 with no rows and
  // the code stored in each watch's state. SetFaults({}) clears it, so the next run succeeds.
  Service.SetFaults(faults);
  const TCliRun failed = Run({"watch", "--once"});
  EXPECT_EQ(failed.ExitCode, 3);
  EXPECT_EQ(failed.Out, "");
  EXPECT_TRUE(Run({"watch", "list"}).Out.contains("Fehlercode 10001"));
  Service.SetFaults({});
  EXPECT_EQ(Run({"watch", "--once"}).ExitCode, 0);
}

// A database that cannot be opened as a file ends every watch command after its one message: a
// watched search kept in memory would be gone when the command ends.
TEST_F(CliFixture, WatchStopsAfterTheDatabaseCannotBeOpened) {
  // A directory named Virelo.db cannot be opened as the database file.
  ASSERT_TRUE(QDir(Config.path()).mkpath("Virelo/Virelo.db"));  // a folder where the file belongs
  for (const QStringList& args : {QStringList{"watch", "add", "Alles", "--keywords", "-zzqxj"}, QStringList{"watch", "list"},
                                  QStringList{"watch", "--once"}}) {
    const TCliRun run = Run(args);
    EXPECT_EQ(run.ExitCode, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(run.Err.contains("Die Datenbank kann nicht geöffnet werden")) << run.Err.toStdString();
    // The run must stop at the open error, with no later query error following it.
    EXPECT_FALSE(run.Err.contains("Abfrage")) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace
