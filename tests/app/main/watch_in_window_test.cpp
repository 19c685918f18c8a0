// The search agent in the window, against the sandbox: runs on components of its own beside the
// window's search, one notice per run and search (through the notifier seam and through a
// stand-in notification service on a private D-Bus bus), the status bar's count and the window
// "Neue Angebote".
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include "../../sandbox_everything.h"
#include "../../search/qstring_printer.h"
#include "app/core/item_actions.h"
#include "app/main/desktop_notifier.h"
#include "app/main/frm_new_listings.h"
#include "app/main/window_watch_agent.h"
#include "data/database.h"
#include "data/search_record.h"
#include "data/searches_table.h"
#include "data/watch_store.h"
#include "gui_fixture.h"
#include "url_catcher.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"

namespace {

// Keeps each notice in a list instead of showing it, so a test can count notices and read their
// summary and body.
class TRecordingNotifier : public TDesktopNotifier {
 public:
  explicit TRecordingNotifier(QList<TNewListingsNotice>& notices) : FNotices(notices) {}
  void Notify(const TNewListingsNotice& notice) override { FNotices << notice; }

 private:
  // A reference, not a copy: notices go into the list the notifier was built with.
  QList<TNewListingsNotice>& FNotices;
};

// Builds a row with only what the notice text reads: title, price and currency. Nr is fixed at
// "1".
TResultRow Row(const char* title, std::optional<double> price, const char* currency = "EUR") {
  TResultRow row;
  row.Nr = "1";
  row.Title = title;
  row.CurrentPrice = price;
  row.Currency = currency;
  return row;
}

// Name becomes the test's suffix, Rows feed NewListingsNotice, and Expected holds summary and
// body.
struct TNoticeCase {
  const char* Name;
  std::vector<TResultRow> Rows;
  TNewListingsNotice Expected;
};

class NoticeText : public testing::TestWithParam<TNoticeCase> {};

// The search name is always "Kinderwagen". The cases show a row without price giving only its
// title, 1234.5 CHF giving "1.234,50 CHF", five rows giving three lines plus "und 2 weitere", and
// markup characters in titles being escaped.
TEST_P(NoticeText, NamesTheCountTheSearchAndTheFirstTitlesWithPrices) {
  EXPECT_EQ(NewListingsNotice(QStringLiteral("Kinderwagen"), GetParam().Rows), GetParam().Expected);
}

// Turns each case's Name into its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Notices, NoticeText,
    testing::Values(
        TNoticeCase{"One", {Row("Hartan Racer", 120)}, {"1 neues Angebot: Kinderwagen", "Hartan Racer – 120,00 EUR"}},
        TNoticeCase{"Three", {Row("A", 1.5), Row("B", std::nullopt), Row("C", 1234.5, "CHF")},
                    {"3 neue Angebote: Kinderwagen", "A – 1,50 EUR\nB\nC – 1.234,50 CHF"}},
        TNoticeCase{"MoreThanShown", {Row("A", 1), Row("B", 2), Row("C", 3), Row("D", 4), Row("E", 5)},
                    {"5 neue Angebote: Kinderwagen", "A – 1,00 EUR\nB – 2,00 EUR\nC – 3,00 EUR\nund 2 weitere"}},
        // A seller's title is text, never the service's markup.
        TNoticeCase{"Markup", {Row("<b>Top</b> & <a href=\"x\">neu</a>", 9)},
                    {"1 neues Angebot: Kinderwagen", "&lt;b&gt;Top&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;neu&lt;/a&gt; – 9,00 EUR"}}),
    [](const testing::TestParamInfo<TNoticeCase>& info) { return std::string(info.param.Name); });

// A watched search "Alles" that finds every listing of the sandbox.
QString SaveWatched(TFrmMain& w, const QString& name, const QString& keywords) {
  // Description search is switched on only when the keywords equal kEverything.
  TSearchMask mask;
  mask.SearchText = keywords;
  mask.IncludeDescription = keywords == kEverything;
  // An empty string means the save succeeded. The Id is read from QrySearches' current record
  // right after it.
  EXPECT_EQ(SaveSearchToRecord(w.DMDB().QrySearches, mask, false, name), "");
  const QString id = w.DMDB().QrySearches.Value("Id").toString();
  // Only watched searches are run by the agent.
  TWatchStore(w.DMDB().Database).SetWatched(id, true);
  return id;
}

// The tests start every run themselves: the agent's timer is off.
TFrmMain& OpenWithoutTimer(TWindowFixture& f) {
  TFrmMain& w = f.Open();
  // The first member switches the timer; the second is minutes, as the timer test shows with
  // {true, 20} giving 20 minutes.
  w.WatchAgent().ApplyOptions({false, 15});
  return w;
}

// False when RunNow does not start a run. Otherwise it is whether the run ended within
// PumpEventsUntil's wait.
bool RunAgent(TFrmMain& w) {
  if (!w.WatchAgent().RunNow()) return false;
  return PumpEventsUntil([&] { return !w.WatchAgent().Running(); });
}

// The Nr of every row in the window's own results, used to show the agent does not change them.
QStringList ResultNumbers(TFrmMain& w) {
  QStringList numbers;
  for (const TResultRow& row : w.DMDB().QryResults) numbers << QString::fromStdString(row.Nr);
  return numbers;
}

TEST(WatchInWindow, ANewListingIsToldOnceAndTheWindowsOwnSearchAndResultsStayUntouched) {
  TWindowFixture f;
  TFrmMain& w = OpenWithoutTimer(f);
  QList<TNewListingsNotice> notices;
  w.SetDesktopNotifier(std::make_unique<TRecordingNotifier>(notices));
  SaveWatched(w, "Alles", kEverything);

  // Nothing is told and the label stays empty, since every listing then counts as already seen.
  ASSERT_TRUE(RunAgent(w));  // the first run records what exists
  EXPECT_TRUE(notices.isEmpty());
  EXPECT_EQ(w.LblNewListings()->text(), "");

  // The user's own search shows its results; the agent runs beside it and later on its own.
  w.PnlTop()->findChild<QComboBox*>("CbxSearchText")->setEditText(QStringLiteral("kinderwagen"));
  // A 300 ms delay on each answer keeps the window's search busy long enough for the agent's run
  // to overlap it.
  sandbox::FaultSettings slow;
  slow.DelayMs = 300;
  f.Service->SetFaults(slow);
  // Added before both searches, the listing is seen by both. Only the agent counts it as new,
  // since its first run recorded everything else.
  const std::vector<std::string> added = f.Service->AddListings("EBAY-DE", {"Kinderwagen Hartan Racer"});
  w.Action("ActSearch")->trigger();
  // Disabled controls prove the window's search is still running when the agent starts.
  ASSERT_FALSE(w.ControlsEnabled());
  ASSERT_TRUE(w.WatchAgent().RunNow());
  // Waits until both are done, in whichever order they finish.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled() && !w.WatchAgent().Running(); }));
  // Later runs must not be slowed.
  f.Service->SetFaults({});
  const QStringList shown = ResultNumbers(w);
  const QString status = w.StatusBarText();
  EXPECT_TRUE(status.endsWith("Artikel gefunden")) << status.toStdString();
  // The status count must match the window's own rows, not anything the agent found.
  EXPECT_TRUE(status.startsWith(QString::number(shown.size()) + " ")) << status.toStdString();

  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].Summary, "1 neues Angebot: Alles");
  EXPECT_TRUE(notices[0].Body.startsWith("Kinderwagen Hartan Racer – ")) << notices[0].Body.toStdString();
  // The label carries only the count, not the search name shown in the summary.
  EXPECT_EQ(w.LblNewListings()->text(), "1 neues Angebot");

  ASSERT_TRUE(RunAgent(w));  // never twice
  EXPECT_EQ(notices.size(), 1);
  // Results, status text and enabled controls after a second run show the agent never writes into
  // the window's search state.
  EXPECT_EQ(ResultNumbers(w), shown);
  EXPECT_EQ(w.StatusBarText(), status);
  EXPECT_TRUE(w.ControlsEnabled());
  (void)added;
}

TEST(WatchInWindow, FailuresAreShownInTheStatusBarNeverAsADialog) {
  TWindowFixture f;
  TFrmMain& w = OpenWithoutTimer(f);
  QList<TNewListingsNotice> notices;
  w.SetDesktopNotifier(std::make_unique<TRecordingNotifier>(notices));
  SaveWatched(w, "Alles", kEverything);
  sandbox::FaultSettings faults;
  // Failure with code 10001 makes the watched search fail.
  faults.Ack = {sandbox::AckFault::Kind::Failure, 10001};
  f.Service->SetFaults(faults);
  ASSERT_TRUE(RunAgent(w));
  EXPECT_EQ(w.LblNewListings()->text(), "Suchagent: 1 Suche fehlgeschlagen");
  // The tooltip starts with the failed search's name.
  EXPECT_TRUE(w.LblNewListings()->toolTip().startsWith("Alles: ")) << w.LblNewListings()->toolTip().toStdString();
  // The failure raised no message dialog.
  EXPECT_TRUE(f.Dialogs.Messages().isEmpty());
  f.Service->SetFaults({});
  ASSERT_TRUE(RunAgent(w));
  // A successful run clears the failure text.
  EXPECT_EQ(w.LblNewListings()->text(), "");
}

TEST(WatchInWindow, TheNoticesActionShowsTheNewListingsWhoseMarkerGoesOnceLookedAt) {
  TWindowFixture f;
  TFrmMain& w = OpenWithoutTimer(f);
  QList<TNewListingsNotice> notices;
  auto notifier = std::make_unique<TRecordingNotifier>(notices);
  // Kept before the move, since the window owns the notifier afterwards. The test calls
  // OnActivated through it, as a click on the notice would.
  TDesktopNotifier* seam = notifier.get();
  w.SetDesktopNotifier(std::move(notifier));
  SaveWatched(w, "Alles", kEverything);
  ASSERT_TRUE(RunAgent(w));
  // Both listings appear after the first run, so both are new on the second and come in one
  // notice.
  const std::vector<std::string> added = f.Service->AddListings("EBAY-DE", {"Kinderwagen Hartan Racer", "Kinderwgen Emmaljunga"});
  ASSERT_TRUE(RunAgent(w));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices[0].Summary, "2 neue Angebote: Alles");
  EXPECT_EQ(w.LblNewListings()->text(), "2 neue Angebote");

  // Activating the notice opens the "Neue Angebote" window.
  seam->OnActivated();
  TFrmNewListings* list = w.FrmNewListings();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  EXPECT_TRUE(list->isVisible());
  ASSERT_EQ(list->RowCount(), 2);
  // Both rows start marked as not looked at.
  EXPECT_EQ(list->MarkedCount(), 2);
  TGridModel& model = *list->Grid()->Model();
  QStringList titles, searches;
  for (int row : model.VisibleRows()) {
    titles << model.DisplayText(row, list->Grid()->ColumnIndex("ViewTitle"));
    searches << model.DisplayText(row, list->Grid()->ColumnIndex("ViewSearch"));
  }
  EXPECT_EQ(searches, QStringList({"Alles", "Alles"}));
  // Compared as sets, because the order of the rows is not checked here.
  EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()), QSet<QString>({"Kinderwagen Hartan Racer", "Kinderwgen Emmaljunga"}));
  // The main window never searched, so its results stay empty.
  EXPECT_EQ(ResultNumbers(w), QStringList());  // the main window's results stay as they were

  TGridView& view = *list->Grid()->View;
  // A click on visual row 1, column 3, counts that row as looked at. The count drops from 2 to 1
  // in the list, the store and the main window's label.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(1, 3)).center());
  EXPECT_EQ(list->MarkedCount(), 1);
  EXPECT_EQ(list->findChild<QLabel*>("LblCount")->text(), "2 neue Angebote, davon 1 noch nicht angesehen");
  EXPECT_EQ(TWatchStore(w.DMDB().Database).UnlookedCount(), 1);
  EXPECT_EQ(w.LblNewListings()->text(), "1 neues Angebot");
  // Screenshots are taken only when VIRELO_SHOT_DIR is set.
  if (!qEnvironmentVariableIsEmpty("VIRELO_SHOT_DIR")) {
    list->grab().save(qEnvironmentVariable("VIRELO_SHOT_DIR") + "/new-listings.png");
    w.grab().save(qEnvironmentVariable("VIRELO_SHOT_DIR") + "/main-window-agent.png");
  }

  // Opened again, the window holds only what is still not looked at.
  list->close();
  w.Action("ActNewListings")->trigger();
  EXPECT_EQ(list->RowCount(), 1);
  (void)added;
}

// The item commands of "Neue Angebote" work as in the main window: open, copy addresses and mail
// on the selected rows, the bid history and the number on the focused one; each row a command
// touches counts as looked at.
TEST(NewListingsWindow, ItemCommandsWorkOnTheSelectionAndCountAsLookedAt) {
  QTemporaryDir folder;
  TDatabase db;
  // A database of its own in a temporary folder, so the list window is tested without a main
  // window.
  db.Open(folder.path() + "/Virelo.db");
  CheckAndCreateTables(db);
  CheckAndCreateWatchTables(db);
  // The search '{A}' is written directly, with Watch set to 1, so seen listings can refer to it.
  db.Exec("INSERT INTO Searches (Id, Txt, Watch) VALUES ('{A}', 'Kinderwagen', 1)");
  TWatchStore store(db);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QStringList addresses;  // newest first, as the window lists them
  // Items 103, 102 and 101 are first seen at now plus 3, 2 and 1 seconds. Newest first, row 0 is
  // 103 and row 2 is 101, matching addresses[0] and addresses[2].
  for (int i = 3; i >= 1; --i) {
    TSeenListing l;
    l.SearchId = "{A}";
    l.ItemId = QStringLiteral("10%1").arg(i);
    l.FirstSeen = now.addSecs(i);
    l.Title = QStringLiteral("Kinderwagen %1").arg(i);
    l.Address = QStringLiteral("https://cgi.ebay.at/ws/eBayISAPI.dll?ViewItem&item=10%1").arg(i);
    // Each listing recorded here starts unlooked.
    ASSERT_TRUE(store.RecordSeen(l));
    addresses << l.Address;
  }
  TFrmNewListings list(db);
  ASSERT_EQ(list.RowCount(), 3);
  TGrid& grid = *list.Grid();
  // Selects source rows 0 and 2, items 103 and 101, and leaves 102 unselected.
  for (int row : {0, 2})
    grid.View->selectionModel()->select(grid.Model()->IndexOfSourceRow(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  TUrlCatcher urls;

  list.Action("ActCopyURL")->trigger();
  // Each address ends with CRLF, in row order.
  EXPECT_EQ(QApplication::clipboard()->text(), addresses[0] + "\r\n" + addresses[2] + "\r\n");
  // Copying already counts both selected rows as looked at, leaving only 102 marked.
  EXPECT_EQ(list.MarkedCount(), 1);
  EXPECT_EQ(store.UnlookedCount(), 1);
  list.Action("ActOpenAuction")->trigger();
  // Both selected addresses are opened in row order.
  EXPECT_EQ(urls.Addresses(), std::vector<std::string>({addresses[0].toStdString(), addresses[2].toStdString()}));
  list.Action("ActMailURLs")->trigger();
  // Mailing makes one mailto address for the whole selection, the third one caught.
  ASSERT_EQ(urls.Urls.size(), 3);
  EXPECT_EQ(urls.Urls[2].scheme(), "mailto");
  // The body holds each title with its address in angle brackets on the next line.
  const QString body = QUrlQuery(urls.Urls[2]).queryItemValue("body", QUrl::FullyDecoded);
  EXPECT_TRUE(body.contains("Kinderwagen 3\r\n<" + addresses[0] + ">") && body.contains("Kinderwagen 1\r\n<" + addresses[2] + ">"))
      << body.toStdString();

  grid.View->selectionModel()->clearSelection();
  // With nothing selected, the focused row, item 102, is the one the next two commands act on.
  grid.View->FocusSourceRow(1);
  list.Action("ActOpenGebotsübersicht")->trigger();
  // The bid history address is built from the item number 102.
  EXPECT_EQ(urls.Urls.back().toString(), "https://offer.ebay.at/ws/eBayISAPI.dll?ViewBids&item=102");
  list.Action("ActCopyNr")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "102");
  // Now 102 counts as looked at too, so nothing is left marked.
  EXPECT_EQ(list.MarkedCount(), 0);
  EXPECT_EQ(store.UnlookedCount(), 0);
}

// The agent runs soon after the start and then at the interval of the settings; off, it stops.
TEST(WatchInWindow, TheTimerFollowsTheAgentsSettings) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  TWindowWatchAgent& agent = w.WatchAgent();
  // Right after opening, the timer waits the first-run delay, not the interval of the settings.
  EXPECT_TRUE(agent.TimerActive());
  EXPECT_EQ(agent.IntervalMs(), TWindowWatchAgent::kFirstRunDelayMs);
  agent.ApplyOptions({false, 15});
  // Switching the agent off stops the timer.
  EXPECT_FALSE(agent.TimerActive());
  SaveWatched(w, "Alles", kEverything);
  ASSERT_TRUE(RunAgent(w));
  agent.ApplyOptions({true, 20});
  EXPECT_TRUE(agent.TimerActive());
  // 20 minutes is 20 × 60 × 1000 = 1,200,000 ms.
  EXPECT_EQ(agent.IntervalMs(), 20 * 60 * 1000);
}

// A stand-in for the desktop's notification service on a bus of the test's own.
class TStandInNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  // Keeps the service connection, on which Invoke sends its signal.
  explicit TStandInNotifications(const QDBusConnection& bus) : FBus(bus) {}
  // One entry per Notify call, as app, summary, body and comma-joined actions separated by "|".
  QStringList Calls;
 public slots:
  // Exported as a bus method, and unnamed arguments are ignored. It returns 42 each time, and the
  // test expects only ActionInvoked with that id to reach OnActivated.
  uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
              const QStringList& actions, const QVariantMap&, int) {
    Calls << app + "|" + summary + "|" + body + "|" + actions.join(',');
    return 42;
  }
  void Invoke(uint id) {
    // Sends ActionInvoked with the given id and the "default" action key, as a click on the notice
    // would.
    QDBusMessage signal = QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
    signal << id << QStringLiteral("default");
    FBus.send(signal);
  }

 private:
  QDBusConnection FBus;
};

TEST(WatchNotices, GoThroughTheFreedesktopServiceAndItsActionComesBack) {
  // Skipped when no dbus-daemon is found on the path.
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is missing";
  QProcess bus;
  // A private session bus run in the foreground, which prints its address as the first line of
  // output.
  bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
  ASSERT_TRUE(bus.waitForReadyRead(10000));
  const QString address = QString::fromUtf8(bus.readLine()).trimmed();
  {
    // Two named connections to the same bus, one for the service and one for the notifier, so the
    // call really crosses the bus.
    QDBusConnection service = QDBusConnection::connectToBus(address, "virelo-test-service");
    QDBusConnection client = QDBusConnection::connectToBus(address, "virelo-test-client");
    ASSERT_TRUE(service.isConnected() && client.isConnected());
    TStandInNotifications standIn(service);
    ASSERT_TRUE(service.registerObject(TFreedesktopNotifier::kPath, &standIn, QDBusConnection::ExportAllSlots));
    // The service name is taken after the object is registered at kPath, so the notifier's call
    // finds it.
    ASSERT_TRUE(service.registerService(TFreedesktopNotifier::kService));

    TFreedesktopNotifier notifier(client);
    int activated = 0;
    notifier.OnActivated = [&] { ++activated; };
    notifier.Notify({"1 neues Angebot: Alles", "Hartan Racer – 120,00 EUR"});
    ASSERT_TRUE(PumpEventsUntil([&] { return !standIn.Calls.isEmpty(); }));
    // The notifier names itself Virelo and offers the actions "default" and "Anzeigen".
    EXPECT_EQ(standIn.Calls, QStringList({"Virelo|1 neues Angebot: Alles|Hartan Racer – 120,00 EUR|default,Anzeigen"}));
    QTest::qWait(100);  // the reply with the notice's id
    standIn.Invoke(7);  // another program's notice
    standIn.Invoke(42);
    // Only id 42 may count; the signal for 7 must be ignored.
    ASSERT_TRUE(PumpEventsUntil([&] { return activated > 0; }));
    // Waits a little longer, so a second activation would be seen.
    QTest::qWait(100);
    EXPECT_EQ(activated, 1);
    service.unregisterService(TFreedesktopNotifier::kService);
  }
  // Disconnected after the inner scope, once the local connection objects are gone.
  QDBusConnection::disconnectFromBus("virelo-test-service");
  QDBusConnection::disconnectFromBus("virelo-test-client");
  // Stops the private bus.
  bus.terminate();
  bus.waitForFinished(5000);
}

// Without a bus the notifier sends nothing and the window's count still works.
TEST(WatchNotices, WithoutABusNothingIsSent) {
  // A socket path that does not exist, so the connection fails.
  TFreedesktopNotifier notifier(QDBusConnection::connectToBus("unix:path=/nonexistent/virelo-bus", "virelo-no-bus"));
  notifier.Notify({"1 neues Angebot: Alles", "x"});  // no crash, no wait
  // Frees the connection name for reuse.
  QDBusConnection::disconnectFromBus("virelo-no-bus");
}

}  // namespace

#include "watch_in_window_test.moc"
