// The update check against the sandbox's version file over real HTTP: what the manual and the
// silent check show for newer, equal and unreadable versions, broken and missing files, and that
// the window's events keep flowing while the file is fetched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <thread>

#include "../../search/qstring_printer.h"
#include "http_stub.h"
#include "sandbox/service/sandbox_service.h"
#include "shell/kiv_update_check.h"
#include "shell/project_globals.h"
#include "shell/maker_facts.h"
#include "shell/ui/task_dialog.h"
#include "shell/ui/update_check_ui.h"
#include "shell/weekly_update_rule.h"

namespace {

// This is the exact headline the manual check shows when the file cannot be fetched or is
// rejected. Here it is expected for an unreachable server and for a refused redirect.
const QString kLoadFailed = "Die Versionsinformationen konnten nicht geladen werden.";

// Each field is placed verbatim in its element. withDay=false drops the Program_Release_Day
// element entirely, whereas an empty day keeps an empty element. Example:
// PadText("4.10","2024","03","05") announces version 4.10 released on 05.03.2024.
std::string PadText(const std::string& version, const std::string& year, const std::string& month,
                    const std::string& day, bool withDay = true) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_DIZ_INFO><Program_Info>"
         "<Program_Name>Virelo</Program_Name><Program_Version>" + version + "</Program_Version>"
         "<Program_Release_Month>" + month + "</Program_Release_Month>" +
         (withDay ? "<Program_Release_Day>" + day + "</Program_Release_Day>" : std::string()) +
         "<Program_Release_Year>" + year + "</Program_Release_Year></Program_Info></XML_DIZ_INFO>\n";
}

// A sandbox serving the version file, and one check run through the program's task dialogs.
struct TCheckRun {
  std::unique_ptr<sandbox::SandboxService> Service;
  QString Url;
  // Each call to the check's busy callback is appended here: true when waiting starts, false when
  // it ends. Opened collects every URL the check asks to open.
  std::vector<bool> WaitSteps;
  std::vector<QUrl> Opened;

  // The sandbox is kept small, with 5 listings and 5 categories; each run changes only the
  // version-file settings on top of this.
  static sandbox::ServiceOptions Options() {
    sandbox::ServiceOptions o;
    o.Listings = 5;
    o.Categories = 5;
    return o;
  }
  // The sandbox starts at once. Url joins its base URL with kPadPath, and a test may overwrite Url
  // afterwards to point somewhere else.
  explicit TCheckRun(sandbox::ServiceOptions options) {
    Service = std::make_unique<sandbox::SandboxService>(std::move(options));
    Service->Start();
    Url = QString::fromStdString(Service->BaseUrl()) + kPadPath;
  }
  // Publishing lets the sandbox generate the version file with the given version, while Serving
  // replaces the whole body with the given text.
  static TCheckRun Publishing(const std::string& version) {
    sandbox::ServiceOptions o = Options();
    o.PadVersion = version;
    return TCheckRun(o);
  }
  static TCheckRun Serving(const std::string& body) {
    sandbox::ServiceOptions o = Options();
    o.PadBody = body;
    return TCheckRun(o);
  }
  ~TCheckRun() {
    // A moved-from run has a null Service, so only the run that still owns the sandbox stops it.
    if (Service) Service->Stop();
  }
  TCheckRun(TCheckRun&&) = default;

  // Each call builds a fresh host whose callbacks feed WaitSteps and Opened. The locale is fixed
  // to German (Germany) and the installed version is taken from the argument, then one check runs
  // against Url.
  TUpdateCheckOutcome Run(bool showMessages, const QString& installed, TScriptedTaskDialogs& dialogs) {
    (void)dialogs;
    TTaskDialogPresenter presenter;
    TUpdateCheckHost host = MakeUpdateCheckHost(
        presenter, [this](bool waiting) { WaitSteps.push_back(waiting); }, [this](const QUrl& url) { Opened.push_back(url); });
    host.InstalledVersion = installed;
    host.Locale = QLocale(QLocale::German, QLocale::Germany);
    return TkivUpdateCheck::Check(Url, showMessages, host);
  }
};

struct VersionCase {
  const char* name;
  const char* installed;
  const char* published;
  TUpdateCheckOutcome outcome;
  const char* manualHeadline;  // null: the announcement (a question), else the shown message
};

class VersionComparison : public ::testing::TestWithParam<VersionCase> {};

// Every case runs twice against the same sandbox, first as a manual check and then as a silent
// one. The script answers Nein, so no mail is opened. A newer version is announced as a
// confirmation question in both modes.
TEST_P(VersionComparison, ManualAndSilentCheck) {
  const VersionCase& c = GetParam();
  TCheckRun run = TCheckRun::Publishing(c.published);
  for (const bool manual : {true, false}) {
    SCOPED_TRACE(manual ? "manual" : "silent");
    TScriptedTaskDialogs dialogs({false});
    EXPECT_EQ(run.Run(manual, c.installed, dialogs), c.outcome);
    if (c.outcome == TUpdateCheckOutcome::NewerVersion) {
      ASSERT_EQ(dialogs.Messages().size(), 1);
      EXPECT_EQ(dialogs.Messages()[0].Headline, "Neue Programmversion verfügbar");
      EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Confirmation);
    } else if (manual) {
      ASSERT_EQ(dialogs.Messages().size(), 1);
      EXPECT_EQ(dialogs.Messages()[0].Headline, QString::fromUtf8(c.manualHeadline));
    } else {
      EXPECT_TRUE(dialogs.Messages().isEmpty()) << "the silent check shows only a newer version";
    }
  }
}

// Versions compare as decimal numbers, not part by part. 4.3 reads as 4.30, which is above 4.20,
// so it is newer; 4.100 reads as 4.1, which is below 4.20; 4.2 and 4.20 are equal. A three-part
// published version and an unreadable installed version each fail with their own headline.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionComparison,
    ::testing::Values(
        VersionCase{"Installed407Published410", "4.07", "4.10", TUpdateCheckOutcome::NewerVersion, nullptr},
        VersionCase{"Installed420Published43", "4.20", "4.3", TUpdateCheckOutcome::NewerVersion, nullptr},
        VersionCase{"Installed420Published4100", "4.20", "4.100", TUpdateCheckOutcome::NoNewerVersion,
                    "Keine neue Programmversion verfügbar"},
        VersionCase{"Installed42Published420", "4.2", "4.20", TUpdateCheckOutcome::NoNewerVersion,
                    "Keine neue Programmversion verfügbar"},
        VersionCase{"EqualVersions", "4.07", "4.07", TUpdateCheckOutcome::NoNewerVersion,
                    "Keine neue Programmversion verfügbar"},
        VersionCase{"OlderPublished", "4.07", "4.06", TUpdateCheckOutcome::NoNewerVersion,
                    "Keine neue Programmversion verfügbar"},
        VersionCase{"PublishedThreeParts", "4.07", "4.2.1", TUpdateCheckOutcome::Failed,
                    "Die aktuelle Version konnte nicht ermittelt werden."},
        VersionCase{"InstalledUndefiniert", "Undefiniert", "4.10", TUpdateCheckOutcome::Failed,
                    "Lokale Version konnte nicht ermittelt werden."}),
    [](const auto& info) { return info.param.name; });

// Year 2024, month 03 and day 05 must appear as 05.03.2024 in the announcement. Because the script
// answers Nein, nothing is opened.
TEST(UpdateCheck, AnnouncementNamesBothVersionsAndTheReleaseDate) {
  TCheckRun run = TCheckRun::Serving(PadText("4.10", "2024", "03", "05"));
  TScriptedTaskDialogs dialogs({false});
  EXPECT_EQ(run.Run(false, "4.07", dialogs), TUpdateCheckOutcome::NewerVersion);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Text,
            "Sie verwenden derzeit Virelo 4.07.\nEs ist eine neue Version 4.10 vom 05.03.2024 erhältlich.\n\n"
            "Wir haben Sie zum o.g. Datum per E-Mail darüber informiert, wie Sie auf diese Version updaten "
            "können. Sollte Ihnen diese Information nicht mehr vorliegen, so nehmen Sie bitte Kontakt mit uns "
            "auf.\n\nMöchten Sie uns nun eine E-Mail senden?");
  EXPECT_TRUE(run.Opened.empty()) << "Nein sends no mail";
}

TEST(UpdateCheck, JaOpensAMailToTheMaker) {
  TCheckRun run = TCheckRun::Publishing("99.0");
  TScriptedTaskDialogs dialogs({true});
  // Answering Ja to the announcement must open exactly one mailto URL, whose path is the maker's
  // contact address.
  EXPECT_EQ(run.Run(true, "4.07", dialogs), TUpdateCheckOutcome::NewerVersion);
  ASSERT_EQ(run.Opened.size(), 1u);
  EXPECT_EQ(run.Opened[0].scheme(), "mailto");
  EXPECT_EQ(run.Opened[0].path(), QString::fromUtf8(kContactAddress));
}

struct DateCase {
  const char* name;
  const char* year;
  const char* month;
  const char* day;
  const char* shown;
};

class ReleaseDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(ReleaseDates, NonIntegersTakeTheirDefaults) {
  const DateCase& c = GetParam();
  TCheckRun run = TCheckRun::Serving(PadText("4.10", c.year, c.month, c.day));
  TScriptedTaskDialogs dialogs({false});
  EXPECT_EQ(run.Run(false, "4.07", dialogs), TUpdateCheckOutcome::NewerVersion);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].Text.contains(QStringLiteral(" vom %1 ").arg(c.shown)))
      << dialogs.Messages()[0].Text.toStdString();
}

// Fields that are not integers fall back to defaults: day 01, month 01, year 1980. So "bald",
// "Mai", "07" is shown as 07.01.1980, and an empty day is treated like a non-numeric one.
INSTANTIATE_TEST_SUITE_P(Table, ReleaseDates,
                         ::testing::Values(DateCase{"AllNumbers", "2025", "11", "30", "30.11.2025"},
                                           DateCase{"NonNumericDay", "2024", "03", "xx", "01.03.2024"},
                                           DateCase{"EmptyDay", "2024", "03", "", "01.03.2024"},
                                           DateCase{"NonNumericYearAndMonth", "bald", "Mai", "07", "07.01.1980"}),
                         [](const auto& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  std::string body;        // empty: the generated file
  const char* fault;       // sandbox fault text, or null
  // This text only has to occur somewhere in the manual check's headline, so it is matched as a
  // substring.
  const char* headlinePart;
};

class BrokenFiles : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BrokenFiles, ManualCheckSaysWhySilentCheckSaysNothing) {
  const FailureCase& c = GetParam();
  sandbox::ServiceOptions options = TCheckRun::Options();
  options.PadVersion = "99.0";
  options.PadBody = c.body;
  if (c.fault) {
    // ApplyFaultText must return no value, which means the fault text was accepted into
    // options.Faults.
    ASSERT_FALSE(sandbox::ApplyFaultText(c.fault, options.Faults).has_value());
  }
  TCheckRun run(options);
  {
    // The script needs no answers, because a failed check only shows a message and asks nothing.
    TScriptedTaskDialogs dialogs;
    EXPECT_EQ(run.Run(true, "4.07", dialogs), TUpdateCheckOutcome::Failed);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].Headline.contains(QString::fromUtf8(c.headlinePart)))
        << dialogs.Messages()[0].Headline.toStdString();
  }
  {
    TScriptedTaskDialogs dialogs;
    EXPECT_EQ(run.Run(false, "4.07", dialogs), TUpdateCheckOutcome::Failed);
    EXPECT_TRUE(dialogs.Messages().isEmpty());
  }
}

// A missing day element is named in the headline, and month 13 is reported as no valid date.
// Malformed XML, a 404 response, an oversized inflated body and a DOCTYPE with an internal entity
// all end in the load-failed headline. In the DOCTYPE case the entity is not used to read version
// 4.10.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        FailureCase{"MissingReleaseDay", PadText("4.10", "2024", "03", "", false), nullptr, "Program_Release_Day"},
        FailureCase{"NoValidDate", PadText("4.10", "2024", "13", "01"), nullptr, "kein gültiges Datum"},
        FailureCase{"NotWellFormed", "", "invalid-xml", "Die Versionsinformationen konnten nicht geladen werden."},
        FailureCase{"NotFound", "", "status=404", "Die Versionsinformationen konnten nicht geladen werden."},
        // Sent gzip-compressed (a few kilobytes on the wire), 2 MiB once inflated.
        FailureCase{"LargerThanOneMegabyteInflated", PadText("99.0", "2024", "03", "05") + std::string(2 << 20, ' '),
                    nullptr, "Die Versionsinformationen konnten nicht geladen werden."},
        FailureCase{"WithDoctype",
                    "<?xml version=\"1.0\"?><!DOCTYPE XML_DIZ_INFO [<!ENTITY v \"4.10\">]>"
                    "<XML_DIZ_INFO><Program_Info><Program_Version>&v;</Program_Version></Program_Info></XML_DIZ_INFO>",
                    nullptr, "Die Versionsinformationen konnten nicht geladen werden."}),
    [](const auto& info) { return info.param.name; });

TEST(UpdateCheck, NoServerFailsLoudOnlyWhenAskedFor) {
  TCheckRun run = TCheckRun::Publishing("99.0");
  // Port 1 on loopback is used as an address where no server answers.
  run.Url = "http://127.0.0.1:1/pad/virelo.xml";  // nothing listens there
  {
    TScriptedTaskDialogs dialogs;
    EXPECT_EQ(run.Run(true, "4.07", dialogs), TUpdateCheckOutcome::Failed);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].Headline, kLoadFailed);
  }
  TScriptedTaskDialogs silent;
  EXPECT_EQ(run.Run(false, "4.07", silent), TUpdateCheckOutcome::Failed);
  EXPECT_TRUE(silent.Messages().isEmpty());
  // Both runs, the failing manual one and the silent one, switch the busy indicator on and then
  // off.
  EXPECT_EQ(run.WaitSteps, std::vector<bool>({true, false, true, false})) << "the hourglass goes again after a failure";
}

// The sandbox delays its answer by 300 ms. The zero-delay timer can only fire from the event loop
// while the first check waits, and at that moment WaitSteps must be exactly {true}. A second check
// started from inside must return AlreadyRunning. The first check's own outcome is not asserted.
TEST(UpdateCheck, EventsFlowWhileTheFileIsFetched) {
  sandbox::ServiceOptions options = TCheckRun::Options();
  ASSERT_FALSE(sandbox::ApplyFaultText("delay=300", options.Faults).has_value());
  TCheckRun run(options);
  bool timerRanDuringTheWait = false;
  TUpdateCheckOutcome secondCheck = TUpdateCheckOutcome::NewerVersion;
  QTimer::singleShot(0, [&] {
    timerRanDuringTheWait = run.WaitSteps == std::vector<bool>{true};
    TScriptedTaskDialogs inner;
    secondCheck = run.Run(true, "4.07", inner);
  });
  TScriptedTaskDialogs dialogs;
  run.Run(true, GetVersionInfo("ProductVersion"), dialogs);
  EXPECT_TRUE(timerRanDuringTheWait);
  EXPECT_EQ(secondCheck, TUpdateCheckOutcome::AlreadyRunning) << "a second check waits for nothing";
}

// A server of our own for redirects: to the same host they are followed, to another never.
TEST(UpdateCheck, RedirectsStayOnTheSameHost) {
  const std::string pad = PadText("99.0", "2024", "03", "05");
  std::string here, elsewhere;
  THttpStub server;
  server.Get("/pad/virelo.xml", [&](const httplib::Request&, httplib::Response& r) { r.set_content(pad, "text/xml"); });
  // Both handlers read here and elsewhere at request time, after Start has made the port known.
  server.Get("/moved", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(here + "/pad/virelo.xml"); });
  server.Get("/away", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(elsewhere + "/pad/virelo.xml"); });
  server.Start();
  here = server.Base();
  // This reaches the same server and port under the host name localhost. The check must refuse the
  // redirect there, which the Failed outcome below shows.
  elsewhere = "http://localhost:" + std::to_string(server.Port());

  TTaskDialogPresenter presenter;
  // Empty callbacks are passed, so this host records neither busy steps nor opened URLs.
  TUpdateCheckHost host = MakeUpdateCheckHost(presenter, {}, {});
  host.InstalledVersion = "4.07";
  {
    TScriptedTaskDialogs dialogs({false});
    EXPECT_EQ(TkivUpdateCheck::Check(QString::fromStdString(here + "/moved"), true, host),
              TUpdateCheckOutcome::NewerVersion);
  }
  {
    TScriptedTaskDialogs dialogs;
    EXPECT_EQ(TkivUpdateCheck::Check(QString::fromStdString(here + "/away"), true, host), TUpdateCheckOutcome::Failed);
    ASSERT_EQ(dialogs.Messages().size(), 1);
    EXPECT_EQ(dialogs.Messages()[0].Headline, kLoadFailed);
  }
}

TEST(UpdateCheck, ThroughTheWindowsDialogsAgainstTheSandbox) {
  TCheckRun run = TCheckRun::Publishing(GetVersionInfo("ProductVersion").toStdString());
  // The variable points the window-level check at the sandbox, which publishes the build's own
  // product version, so nothing newer is found. The variable is unset before any ASSERT, so a
  // failing assertion cannot leave it set.
  qputenv("VIRELO_EBAY_BASE_URL", run.Service->BaseUrl().c_str());
  TScriptedTaskDialogs dialogs;
  EXPECT_EQ(CheckForUpdate(nullptr, true), TUpdateCheckOutcome::NoNewerVersion);
  qunsetenv("VIRELO_EBAY_BASE_URL");
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0].Headline, "Keine neue Programmversion verfügbar");
  EXPECT_EQ(dialogs.Messages()[0].Text, "Sie verwenden bereits die aktuelle Programmversion.");
  EXPECT_EQ(dialogs.Messages()[0].Kind, TTaskKind::Information);
}

}  // namespace

namespace {

struct WeeklyQueueCase {
  const char* name;
  double daysAgo;
  bool queued;
};

class WeeklyCheckQueue : public ::testing::TestWithParam<WeeklyQueueCase> {};

// The weekly check is queued, not run at once, and then announces the sandbox's newer version.
TEST_P(WeeklyCheckQueue, RunsBehindTheWindowsDisplayWhenDue) {
  const WeeklyQueueCase& c = GetParam();
  TCheckRun run = TCheckRun::Publishing("99.0");
  qputenv("VIRELO_EBAY_BASE_URL", run.Service->BaseUrl().c_str());
  QWidget window;
  TScriptedTaskDialogs dialogs({false});
  // TDateTime arithmetic counts in days, so subtracting 6.9 or 7.1 puts the last check that many
  // days back.
  platform::TDateTime last = LocalNow() - c.daysAgo;
  const platform::TDateTime before = last;
  // QueueWeeklyUpdateCheck only reports whether it queued the check, and it moves last to the
  // current time when it does.
  EXPECT_EQ(QueueWeeklyUpdateCheck(&window, true, last), c.queued);
  EXPECT_TRUE(dialogs.Messages().isEmpty()) << "nothing runs before the event loop takes over";
  EXPECT_EQ(last > before, c.queued) << "the time moves to now exactly when the check is queued";
  // Processing events runs the queued check, which meets the scripted Nein.
  QCoreApplication::processEvents();
  qunsetenv("VIRELO_EBAY_BASE_URL");
  ASSERT_EQ(dialogs.Messages().size(), c.queued ? 1 : 0);
  if (c.queued) {
    EXPECT_EQ(dialogs.Messages()[0].Headline, "Neue Programmversion verfügbar");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WeeklyCheckQueue,
                         ::testing::Values(WeeklyQueueCase{"SixPointNineDays", 6.9, false},
                                           WeeklyQueueCase{"SevenPointOneDays", 7.1, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
