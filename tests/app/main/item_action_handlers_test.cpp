/*
 * Tests TItemActionHandlers on a TResultGrid over a TResultTable of made-up listings. Each test
 * triggers the handlers' actions and reads the outcome: the addresses passed on to TUrlCatcher,
 * the clipboard, saved files or the messages recorded by TScriptedTaskDialogs. The fixture hands
 * the handlers two lambdas that read its Plattform and Idle fields, so a test switches site or
 * busy state by assigning them. ManyListingsMail builds a separate large grid with only the mail
 * action, for the checks that split mails.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <memory>
#include <string>

#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "app/main/item_action_handlers.h"
#include "app/main/result_grid.h"
#include "url_catcher.h"
#include "shell/ui/task_dialog.h"

namespace {

// Every listing shares the same end time and differs in number, title and seller.
TResultRow MakeListing(int i) {
  TResultRow row;
  // The number is padded to two digits, 3 → "100003" and 12 → "100012", so text order and number
  // order agree.
  row.Nr = QStringLiteral("1000%1").arg(i, 2, 10, QLatin1Char('0')).toStdString();
  row.Title = "Angebot " + std::to_string(i);
  row.SellerUserName = "verkaeufer" + std::to_string(i);
  row.EndTime = platform::EncodeDateTime(2026, 12, 20, 12, 0, 0);
  return row;
}

class ItemActionHandlersTest : public testing::Test {
 protected:
  // Rows 2, 6, 7, 8 and 9 carry the edge cases the tests use: an ampersand and umlauts in a title,
  // an ampersand in a seller name, a web shop address, a file address, and bids.
  void SetUp() override {
    for (int i = 1; i <= 12; ++i) {
      TResultRow row = MakeListing(i);
      if (i == 2) row.Title = "Stuhl für Küche & Bad";
      if (i == 6) row.SellerUserName = "hans&grete";
      if (i == 7) row.StoreURL = "https://stores.ebay.de/moebel-max";
      if (i == 8) row.StoreURL = "file:///etc/passwd";
      if (i == 9) row.BidCount = 3;
      Table.Insert(row);
    }
    Window = std::make_unique<QWidget>();
    Grid = new TResultGrid(Table, Window.get());
    // A fixed clock keeps whatever the grid derives from the current time the same on every run.
    Grid->SetClock([] { return platform::EncodeDateTime(2026, 12, 13, 14, 0, 0); });
    Grid->Attach();
    // Thanks to the padding, sorting by ViewNr makes visible row n listing n, which SourceRow
    // relies on.
    Grid->SortBy("ViewNr", Qt::AscendingOrder);
    Grid->View->selectionModel()->clearSelection();
    // Each action is a fresh QAction parented to Window. Connect then wires all of them to the
    // handlers.
    for (QAction** action : {&A.ActOpenAuction, &A.ActOpenGebotsuebersicht, &A.ActOpenBewertungen, &A.ActOpenArtikel,
                             &A.ActOpenShop, &A.ActCopyURL, &A.ActCopyNr, &A.ActCopy, &A.ActMailURLs,
                             &A.ActCopyTableToClipboard, &A.ActSaveTable})
      *action = new QAction(Window.get());
    // The lambdas read Plattform and Idle each time they are called, so later changes to those
    // fields reach the handlers.
    Handlers = new TItemActionHandlers(Grid, Window.get(), [this] { return Plattform; }, [this] { return Idle; });
    Handlers->Connect(A);
  }

  // Row n (1-based, in Nr order) of the grid.
  int SourceRow(int n) const { return Grid->Model()->VisibleRows()[static_cast<size_t>(n - 1)]; }
  // Visible positions are mapped through IndexOfSourceRow, and the Rows flag selects whole rows.
  void Select(std::initializer_list<int> rows) {
    for (int n : rows)
      Grid->View->selectionModel()->select(Grid->Model()->IndexOfSourceRow(SourceRow(n)),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Focuses row n without selecting anything.
  void FocusOnly(int n) {
    // Clearing after focusing leaves a current row with nothing selected, the state the focus test
    // asserts.
    Grid->View->FocusSourceRow(SourceRow(n));
    Grid->View->selectionModel()->clearSelection();
  }
  // The listing page address the handlers are expected to build for a number.
  static std::string Listing(const char* nr) {
    return std::string("https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=") + nr;
  }

  // Declared before Window, so it is destroyed after the window and the grid parented to it.
  TResultTable Table;
  std::unique_ptr<QWidget> Window;
  TResultGrid* Grid = nullptr;
  TItemActionHandlers::TActions A;
  TItemActionHandlers* Handlers = nullptr;
  QString Plattform = QStringLiteral(".de");
  bool Idle = true;
  TUrlCatcher Catcher;
  TScriptedTaskDialogs Dialogs;
};

// Rows 3, 5 and 9 are selected out of twelve, so each command has to act on exactly those three,
// in this order.
TEST_F(ItemActionHandlersTest, ThreeSelectedRowsOpenThreePagesCopyThreeLinesAndMailThreeEntries) {
  Select({3, 5, 9});
  A.ActOpenAuction->trigger();
  EXPECT_EQ(Catcher.Addresses(), (std::vector<std::string>{Listing("100003"), Listing("100005"), Listing("100009")}));

  A.ActCopyURL->trigger();
  // Each address is followed by CRLF, including the last.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            Listing("100003") + "\r\n" + Listing("100005") + "\r\n" + Listing("100009") + "\r\n");

  // Emptied so that the mail address is the only one recorded.
  Catcher.Urls.clear();
  A.ActMailURLs->trigger();
  ASSERT_EQ(Catcher.Urls.size(), 1);
  // FullyDecoded undoes the mailto percent-encoding before the subject and body are compared.
  const QUrlQuery mail(Catcher.Urls.front());
  EXPECT_EQ(mail.queryItemValue("subject", QUrl::FullyDecoded).toStdString(), "Interessante Angebote gefunden");
  const QString body = mail.queryItemValue("body", QUrl::FullyDecoded);
  EXPECT_EQ(body.count(QStringLiteral("<https://cgi.ebay.de/")), 3) << body.toStdString();
  // Each listing takes a title line, its address in angle brackets and an empty line.
  EXPECT_TRUE(body.contains(QStringLiteral("Angebot 5\r\n<") + QString::fromStdString(Listing("100005")) + ">\r\n\r\n"));
}

TEST_F(ItemActionHandlersTest, WithoutSelectionTheFocusedRowIsUsedAndSelected) {
  FocusOnly(4);
  ASSERT_TRUE(Grid->SelectedSourceRows().isEmpty());
  A.ActOpenAuction->trigger();
  // With no selection, the focused row is the one the command acts on.
  EXPECT_EQ(Catcher.Addresses(), (std::vector<std::string>{Listing("100004")}));
  // That row also ends up selected.
  EXPECT_EQ(Grid->SelectedSourceRows(), QList<int>{SourceRow(4)});

  FocusOnly(2);
  A.ActMailURLs->trigger();
  const QUrlQuery mail(Catcher.Urls.back());
  // A single listing gets the singular subject with its title; the ampersand and umlauts survive
  // the mailto encoding.
  EXPECT_EQ(mail.queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
            "Interessantes Angebot gefunden: Stuhl für Küche & Bad");
  EXPECT_EQ(Grid->SelectedSourceRows(), QList<int>{SourceRow(2)});
}

struct TSingleRowCase {
  const char* Name;
  int Row;
  // A pointer to member, so a single test body can trigger whichever action of TActions a case
  // names.
  QAction* TItemActionHandlers::TActions::*Action;
  const char* Plattform;
  const char* Address;  // empty: nothing opened
};

class ItemActionSingleRow : public ItemActionHandlersTest, public testing::WithParamInterface<TSingleRowCase> {};

TEST_P(ItemActionSingleRow, OpensTheAddressOfTheCurrentRow) {
  Plattform = QString::fromLatin1(GetParam().Plattform);
  Grid->View->FocusSourceRow(SourceRow(GetParam().Row));
  (A.*GetParam().Action)->trigger();
  // The first character being zero means the case expects an empty address.
  if (*GetParam().Address == 0) {
    EXPECT_TRUE(Catcher.Urls.isEmpty());
  } else {
    EXPECT_EQ(Catcher.Addresses(), std::vector<std::string>{GetParam().Address});
  }
}

// Row 9 is the only row with bids, row 6 has the ampersand seller and row 8 the file address. The
// ".co.uk" case shows the site suffix changes the host.
INSTANTIATE_TEST_SUITE_P(
    ItemActions, ItemActionSingleRow,
    testing::Values(
        TSingleRowCase{"BidHistory", 9, &TItemActionHandlers::TActions::ActOpenGebotsuebersicht, ".de",
                       "https://offer.ebay.de/ws/eBayISAPI.dll?ViewBids&item=100009"},
        TSingleRowCase{"FeedbackProfile", 3, &TItemActionHandlers::TActions::ActOpenBewertungen, ".de",
                       "https://feedback.ebay.de/ws/eBayISAPI.dll?ViewFeedback&userid=verkaeufer3&iid=100003&ftab=FeedbackAsSeller"},
        TSingleRowCase{"OtherListingsWithAmpersandInSellerName", 6, &TItemActionHandlers::TActions::ActOpenArtikel, ".de",
                       "https://www.ebay.de/sch/hans&grete/m.html"},
        TSingleRowCase{"OtherListingsOnBritishSite", 3, &TItemActionHandlers::TActions::ActOpenArtikel, ".co.uk",
                       "https://www.ebay.co.uk/sch/verkaeufer3/m.html"},
        TSingleRowCase{"Shop", 7, &TItemActionHandlers::TActions::ActOpenShop, ".de", "https://stores.ebay.de/moebel-max"},
        TSingleRowCase{"ShopThatIsNoWebAddressNotOpened", 8, &TItemActionHandlers::TActions::ActOpenShop, ".de", ""}),
    [](const testing::TestParamInfo<TSingleRowCase>& info) { return std::string(info.param.Name); });

TEST_F(ItemActionHandlersTest, CopyNrPutsTheItemNumberOnTheClipboard) {
  Grid->View->FocusSourceRow(SourceRow(5));
  A.ActCopyNr->trigger();
  // The number alone, with no line end.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "100005");
}

// Row 1 has neither shop nor bids. Moving the focus alone updates which actions are enabled.
TEST_F(ItemActionHandlersTest, ShopAndBidHistoryFollowTheFocusedRow) {
  Grid->View->FocusSourceRow(SourceRow(1));
  EXPECT_FALSE(A.ActOpenShop->isEnabled());
  EXPECT_FALSE(A.ActOpenGebotsuebersicht->isEnabled());
  EXPECT_TRUE(A.ActOpenAuction->isEnabled());
  Grid->View->FocusSourceRow(SourceRow(7));
  EXPECT_TRUE(A.ActOpenShop->isEnabled());
  Grid->View->FocusSourceRow(SourceRow(9));
  EXPECT_TRUE(A.ActOpenGebotsuebersicht->isEnabled());
}

TEST_F(ItemActionHandlersTest, WhileBusyTheCommandsAreOffAndADoubleClickOpensNothing) {
  Grid->View->FocusSourceRow(SourceRow(9));
  // Idle is read through the lambda, but the enabled state changes only once UpdateItemActions
  // runs.
  Idle = false;
  Handlers->UpdateItemActions();
  for (QAction* action : {A.ActOpenAuction, A.ActOpenArtikel, A.ActOpenBewertungen, A.ActCopy, A.ActMailURLs,
                          A.ActOpenShop, A.ActOpenGebotsuebersicht})
    EXPECT_FALSE(action->isEnabled());
  // Emitting the signal stands in for a double-click on the focused row.
  emit Grid->ViewCellDblClick(Grid->FocusedRecord());
  EXPECT_TRUE(Catcher.Urls.isEmpty());

  Idle = true;
  Handlers->UpdateItemActions();
  emit Grid->ViewCellDblClick(Grid->FocusedRecord());
  // Once idle again, a double-click opens the focused listing.
  EXPECT_EQ(Catcher.Addresses(), (std::vector<std::string>{Listing("100009")}));
}

TEST_F(ItemActionHandlersTest, CopyTableToClipboardCopiesAllRowsAndSaysSo) {
  // One selected row does not limit the copy to that row: all 12 rows are copied.
  Select({2});
  A.ActCopyTableToClipboard->trigger();
  const QString text = QApplication::clipboard()->text();
  EXPECT_EQ(text, Grid->ExportText());
  // Thirteen lines joined by 12 CRLFs, so the last row has no line end.
  EXPECT_EQ(text.count(QStringLiteral("\r\n")), 12);  // the caption line and 12 rows
  ASSERT_EQ(Dialogs.Messages().size(), 1);
  EXPECT_EQ(Dialogs.Messages().front().Headline.toStdString(), "Ergebnisliste kopiert");
  EXPECT_EQ(Dialogs.Messages().front().Text.toStdString(),
            "Die Ergebnisliste wurde in die Zwischenablage kopiert und kann nun in eine Fremdanwendung eingefügt werden.");
}

// Gives an empty array when the file cannot be opened, which then fails the byte-order-mark check
// below.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ItemActionHandlersTest, SavedFilesAsTxtAndCsvAreTheSameUtf16Text) {
  QTemporaryDir dir;
  Grid->SetColumnVisible(Grid->ColumnIndex("ViewTitle"), false);
  Grid->SetColumnVisible(Grid->ColumnIndex("ViewSellerUserName"), true);  // hidden at start
  Grid->MoveColumn(Grid->ColumnIndex("ViewSellerUserName"), 0);
  // "10000" occurs in 100001 to 100009 but not in 100010, 100011 or 100012, so nine rows remain.
  Grid->SetFilterRowText(Grid->ColumnIndex("ViewNr"), QStringLiteral("10000"));  // rows 1 to 9

  // The handler adds ".csv" to a name without extension, so this save writes liste.csv.
  Handlers->ChooseSaveFile = [&](QWidget*) { return dir.filePath("liste"); };  // typed without extension
  A.ActSaveTable->trigger();
  Handlers->ChooseSaveFile = [&](QWidget*) { return dir.filePath("liste.txt"); };
  A.ActSaveTable->trigger();
  EXPECT_TRUE(Dialogs.Messages().isEmpty());

  const QByteArray csv = ReadAll(dir.filePath("liste.csv"));
  EXPECT_EQ(csv, ReadAll(dir.filePath("liste.txt")));
  // FF FE marks UTF-16 little-endian; the text after those two bytes is read as 16-bit units.
  ASSERT_TRUE(csv.startsWith("\xFF\xFE"));
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(csv.constData() + 2), (csv.size() - 2) / 2);
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // The header and nine rows give ten pieces, so the file ends without a trailing CRLF.
  ASSERT_EQ(lines.size(), 10) << text.toStdString();
  // The seller column, moved to the front, comes first.
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Verkäufer\t"))) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(QStringLiteral("\tArtikel\t")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("verkaeufer1\t"))) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains(QStringLiteral("\t100001\t"))) << lines[1].toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("100010")));   // filtered out
  EXPECT_FALSE(text.contains(QStringLiteral("Angebot 3")));  // the hidden title column
}

TEST_F(ItemActionHandlersTest, CancelledSaveWritesNothing) {
  QTemporaryDir dir;
  // An empty name stands for a cancelled dialog.
  Handlers->ChooseSaveFile = [](QWidget*) { return QString(); };
  A.ActSaveTable->trigger();
  // No file is written and no message is shown.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_TRUE(Dialogs.Messages().isEmpty());
}

TEST_F(ItemActionHandlersTest, UnwritableFileGivesAGermanErrorNamingIt) {
  QTemporaryDir dir;
  // The folder "fehlt" does not exist, so the file cannot be created.
  const QString path = dir.filePath("fehlt/liste.csv");
  Handlers->ChooseSaveFile = [&](QWidget*) { return path; };
  A.ActSaveTable->trigger();
  ASSERT_EQ(Dialogs.Messages().size(), 1);
  EXPECT_EQ(Dialogs.Messages().front().Kind, TTaskKind::Error);
  // The message names the path with the platform's separators.
  EXPECT_TRUE(Dialogs.Messages().front().Text.contains(QDir::toNativeSeparators(path)));
}

// A grid of many listings with long German titles, all selected, and "Artikel mailen".
class ManyListingsMail {
 public:
  // Every row copies listing 1 but gets a 12-digit number and a long umlaut title, so the mail
  // text grows quickly.
  explicit ManyListingsMail(int count) {
    for (int i = 1; i <= count; ++i) {
      TResultRow row = MakeListing(1);
      row.Nr = std::to_string(300000000000LL + i);
      row.Title = "Gründerzeit Schränkchen Nußbaum, Türen mit Schnitzerei, sehr schön erhalten Nr. " + std::to_string(i);
      Table.Insert(row);
    }
    Grid = new TResultGrid(Table, &Window);
    Grid->Attach();
    Grid->View->selectAll();
    A.ActMailURLs = new QAction(&Window);
    // Always ".de" and always idle; only the mail action is created and connected.
    auto* handlers = new TItemActionHandlers(Grid, &Window, [] { return QStringLiteral(".de"); }, [] { return true; });
    handlers->Connect(A);
  }
  void Mail() { A.ActMailURLs->trigger(); }

  TResultTable Table;
  QWidget Window;
  TResultGrid* Grid = nullptr;
  TItemActionHandlers::TActions A;
  TUrlCatcher Catcher;
};

// One address for 1,500 listings would be far over the 128 KiB a program argument may hold on
// Linux: the listings go into several mails, each address within the limit, after a question.
TEST(MailManyListings, SharesThemOutToSeveralMailsWhenTheUserAgrees) {
  ManyListingsMail m(1500);
  // The single scripted answer says yes to the split question.
  TScriptedTaskDialogs dialogs({true});
  m.Mail();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages().front().Kind, TTaskKind::Confirmation);
  EXPECT_EQ(dialogs.Messages().front().Headline.toStdString(), "Artikel auf mehrere E-Mails verteilen?");
  const QString question = dialogs.Messages().front().Text;
  // The count uses the German thousands separator: 1.500.
  EXPECT_TRUE(question.startsWith(QStringLiteral("Die 1.500 markierten Artikel passen nicht in eine E-Mail."))) << question.toStdString();
  ASSERT_GT(m.Catcher.Urls.size(), 1);
  // The number offered in the question equals the number of mails actually made.
  EXPECT_TRUE(question.contains(QStringLiteral("Sollen %1 E-Mails erstellt werden?").arg(m.Catcher.Urls.size())));
  qsizetype listings = 0;
  for (const QUrl& url : m.Catcher.Urls) {
    // Each encoded address stays within 64 KiB, half the 128 KiB limit named above.
    EXPECT_LE(url.toEncoded().size(), 64 * 1024);
    listings += QUrlQuery(url).queryItemValue("body", QUrl::FullyDecoded).count(QStringLiteral("<https://cgi.ebay.de/"));
  }
  // The counts across all mails add up to exactly 1,500 listings.
  EXPECT_EQ(listings, 1500);
}

TEST(MailManyListings, NoMailWhenTheUserDeclines) {
  ManyListingsMail m(1500);
  // The scripted answer declines, so after the one question nothing is mailed.
  TScriptedTaskDialogs dialogs({false});
  m.Mail();
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(m.Catcher.Urls.isEmpty());
}

TEST(MailManyListings, MoreThanTenMailsWouldTakeIsTooLarge) {
  // 4,000 listings would need more than ten mails, so a warning replaces the question.
  ManyListingsMail m(4000);
  TScriptedTaskDialogs dialogs;
  m.Mail();
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages().front().Kind, TTaskKind::Warning);
  EXPECT_EQ(dialogs.Messages().front().Headline.toStdString(), "Zu viele Artikel zum Mailen");
  EXPECT_EQ(dialogs.Messages().front().Text.toStdString(),
            "Die 4.000 markierten Artikel passen nicht in 10 E-Mails. Bitte markieren Sie weniger Artikel.");
  EXPECT_TRUE(m.Catcher.Urls.isEmpty());
  // No question went without a scripted answer, so the user was never asked.
  EXPECT_EQ(dialogs.UnansweredQuestions(), 0);
}

TEST(DlgSaveTable, IsSetUpAsTheSaveDialogOfTheList) {
  // The dialog is only built, never shown, so its setup can be read directly.
  std::unique_ptr<QFileDialog> dialog(TItemActionHandlers::CreateDlgSaveTable(nullptr));
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Ergebnisliste speichern");
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog->nameFilters().join('|').toStdString(), "CSV-Datei (*.csv)|Textdatei (*.txt)|Alle Dateien (*.*)");
  EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "CSV-Datei (*.csv)");
  EXPECT_EQ(dialog->defaultSuffix().toStdString(), "csv");
  // Overwrite confirmation stays on, and the dialog is not read-only.
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));
}

}  // namespace

