// A search as the user runs it, and the work on its results: typo variants, sorting, grouping and
// the filter row, opening and mailing listings, and the list saved as a file.
#include <QImage>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QRegularExpression>
#include <QUrlQuery>

#include "widgets/grid/grid_header.h"
#include "pictures/picture_threads.h"
#include "url_catcher.h"
#include "whole_program.h"

namespace {

using namespace whole;

// Builds a listing's address by appending the item number to a fixed prefix. The double-click and
// mail tests compare caught URLs against it character for character, so the prefix must match what
// the program sends exactly.
QString Listing(const QString& nr) { return QStringLiteral("https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=") + nr; }

// The `keywords` element of the last request the sandbox received.
QString SentKeywords(const sandbox::SandboxService& service) {
  const QString document = QString::fromStdString(service.LastFindingRequest());
  // Only the first opening and the first closing tag are searched for, so if a request held
  // several keyword elements, only the first would be returned.
  const qsizetype start = document.indexOf(QStringLiteral("<keywords>"));
  const qsizetype end = document.indexOf(QStringLiteral("</keywords>"));
  // An empty string comes back when either tag is missing or the closing tag precedes the opening
  // one. The startsWith and endsWith checks in the test then fail with the empty text printed.
  if (start < 0 || end < start) return QString();
  // The 10 skipped characters are the length of "<keywords>". For "<keywords>(a,b)</keywords>",
  // start is 0 and end is 15, so mid(10, 5) returns "(a,b)".
  return document.mid(start + 10, end - start - 10);
}

TEST(WholeSearch, TypoSearchSendsTheVariantsAndFindsOnlyMisspelledTitles) {
  TWindowFixture f(3000);
  f.ChooseFinding();  // reads the Finding request the sandbox received
  TFrmMain& w = f.Open();
  TypeKeywords(w, QStringLiteral("Drucker"));
  // The assert after the click makes sure the click really ticked the box. Without the tick, the
  // search would be a plain one, and the title checks below would fail for the wrong reason.
  Click(Named<QCheckBox>(w, "ChkTippfehler"));
  ASSERT_TRUE(Named<QCheckBox>(w, "ChkTippfehler").isChecked());
  ASSERT_TRUE(SearchByRibbon(w));
  // Every task dialog the search raised counts as a failure, with its headline and text in the
  // output, so a program error cannot pass unnoticed.
  for (const TTaskMessage& m : f.Dialogs.Messages()) ADD_FAILURE() << m.Headline.toStdString() << " " << m.Text.toStdString();

  // Every variant is sent, in as many requests as Finding's keyword limit needs; the last one
  // the sandbox received is one of them.
  const QString keywords = SentKeywords(*f.Service);
  EXPECT_TRUE(keywords.startsWith(QLatin1Char('(')) && keywords.endsWith(QLatin1Char(')'))) << keywords.toStdString();
  EXPECT_LE(keywords.size(), 348);
  // Drops the outer parentheses, splits on commas and trims each part. For "(druker, drucekr)",
  // this gives "druker" and "drucekr".
  QStringList variants = keywords.mid(1, keywords.size() - 2).split(QLatin1Char(','));
  for (QString& variant : variants) variant = variant.trimmed();
  EXPECT_FALSE(variants.contains(QStringLiteral("drucker"))) << "the right spelling is no variant";
  const QString status = w.StatusBarText();
  // The status text must end with the typo summary. Capture 1 holds the number of variants and
  // capture 2 the number of requests, both read as integers below.
  const QRegularExpressionMatch counts =
      QRegularExpression(QStringLiteral("Artikel gefunden \\((\\d+) Tippfehler-Varianten in (\\d+) Abfragen\\)$")).match(status);
  ASSERT_TRUE(counts.hasMatch()) << status.toStdString();
  EXPECT_GT(counts.captured(1).toInt(), 40) << "about eight variants per letter";
  // More than one request shows the variants were spread over several requests rather than sent in
  // one.
  EXPECT_GT(counts.captured(2).toInt(), 1);

  // The sandbox misspells a share of its titles; this catalogue holds at least a "Druccker".
  ASSERT_GT(ShownRows(w).size(), 0u);
  // No shown title may hold the right spelling in any letter case, so every row found must come
  // from a misspelled title.
  for (int row : ShownRows(w)) {
    const QString title = CellText(w, row, "ViewTitle");
    EXPECT_FALSE(title.contains(QStringLiteral("Drucker"), Qt::CaseInsensitive)) << title.toStdString();
  }
}

// Sorting by a click on a header, grouping through the header's menu and the filter row, all on
// one result list.
class WholeResults : public testing::Test {
 protected:
  // Each test starts from a full search with descriptions included. More than 300 shown rows gives
  // sorting, grouping and filtering enough data to show an effect.
  void SetUp() override {
    TFrmMain& w = f.Open();
    KeyInEverything(w);
    ASSERT_TRUE(SearchByRibbon(w));
    ASSERT_GT(ShownRows(w).size(), 300u);
  }
  // Valid only after SetUp has called Open, which sets the fixture's window.
  TFrmMain& W() { return *f.Window; }

  std::vector<double> Totals() {
    std::vector<double> totals;
    // Reads the totals in display order and parses them with the default locale. A text that does
    // not parse becomes 0.
    for (int row : ShownRows(W())) totals.push_back(QLocale().toDouble(CellText(W(), row, "ViewGesamt")));
    return totals;
  }
  QStringList Nrs() {
    QStringList nrs;
    // Item numbers in display order, which the export test compares line by line with the saved
    // file.
    for (int row : ShownRows(W())) nrs << CellText(W(), row, "ViewNr");
    return nrs;
  }
  void HeaderMenuEntry(const char* column, const QString& entry) {
    QWidget* viewport = W().Grd()->View->header()->viewport();
    const QPoint at = HeaderPoint(W(), column);
    // The event carries both the viewport position and its global counterpart, the way a right
    // click on the header would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    ClickMenuEntry(entry);
  }

  TWindowFixture f{600};
};

// The check front < back rules out a list of equal totals, for which is_sorted would hold in both
// directions. Sorted over reverse iterators means descending.
TEST_F(WholeResults, AHeaderClickSortsUpAndASecondOneDown) {
  QHeaderView* header = W().Grd()->View->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, HeaderPoint(W(), "ViewGesamt"));
  const std::vector<double> up = Totals();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_LT(up.front(), up.back());
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, HeaderPoint(W(), "ViewGesamt"));
  const std::vector<double> down = Totals();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  EXPECT_EQ(header->sortIndicatorSection(), W().Grd()->ColumnIndex(QStringLiteral("ViewGesamt")));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(WholeResults, GroupingByTheConditionFromTheHeaderMenuShowsTheGroupPanelAndEveryRowOnce) {
  HeaderMenuEntry("ViewCondition", QStringLiteral("Nach dieser Spalte gruppieren"));
  TGridModel* model = W().Grd()->Model();
  // Grouping from one header leaves exactly that column, and no other, in the model's group list.
  ASSERT_EQ(model->GroupColumns(), std::vector<int>{W().Grd()->ColumnIndex(QStringLiteral("ViewCondition"))});
  EXPECT_TRUE(W().Grd()->GroupPanelVisible());
  ASSERT_GT(model->rowCount(), 1);
  int rows = 0;
  // Every top-level row must be a group row. Adding up their children must give the number of
  // query results, so no row is lost or doubled across groups.
  for (int g = 0; g < model->rowCount(); ++g) {
    const QModelIndex group = model->index(g, 0);
    ASSERT_TRUE(model->IsGroupRow(group));
    rows += model->rowCount(group);
  }
  EXPECT_EQ(rows, static_cast<int>(W().DMDB().QryResults.Count()));
  // The same header menu offers ungrouping, which empties the group list.
  HeaderMenuEntry("ViewCondition", QStringLiteral("Gruppierung nach dieser Spalte aufheben"));
  EXPECT_TRUE(model->GroupColumns().empty());
}

TEST_F(WholeResults, TheFilterRowFromTheRibbonKeepsTheRowsWhoseTitleHoldsTheTypedText) {
  ClickRibbon(W(), "ActFilterRow");
  ASSERT_TRUE(W().Grd()->FilterRowVisible());
  // Row count before filtering, so the filter must keep fewer rows than this but at least one.
  const size_t all = ShownRows(W()).size();
  // The title column's editor in the filter row; it is null if that column has none.
  QLineEdit* editor = W().Grd()->Header()->FilterRow()->Editor(W().Grd()->ColumnIndex(QStringLiteral("ViewTitle")));
  ASSERT_NE(editor, nullptr);
  QTest::mouseClick(editor, Qt::LeftButton);
  QTest::keyClicks(editor, QStringLiteral("neu"));
  const std::vector<int> shown = ShownRows(W());
  EXPECT_GT(shown.size(), 0u);
  EXPECT_LT(shown.size(), all);
  for (int row : shown)
    EXPECT_TRUE(CellText(W(), row, "ViewTitle").contains(QStringLiteral("neu"), Qt::CaseInsensitive));
  // The ribbon action toggles, so a second click hides the filter row again.
  ClickRibbon(W(), "ActFilterRow");
  EXPECT_FALSE(W().Grd()->FilterRowVisible());
}

TEST_F(WholeResults, ADoubleClickOpensTheListingAndThreeSelectedRowsGoIntoOneMail) {
  // The catcher lives for the whole test, so each address the program hands to the desktop lands
  // in Urls instead of opening.
  TUrlCatcher catcher;
  const std::vector<int> shown = ShownRows(W());
  const QString first = CellText(W(), shown[0], "ViewNr");
  TGridView* view = W().Grd()->View;
  // The cell's rectangle is taken from the view, so the double click hits the row shown first,
  // whatever its source index.
  const QRect cell = view->visualRect(W().Grd()->Model()->IndexOfSourceRow(shown[0]));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(catcher.Urls.size(), 1);
  EXPECT_EQ(catcher.Urls.front().toString(), Listing(first));

  // Cleared so the count below holds only the mail address.
  catcher.Urls.clear();
  // A plain click selects the second shown row. The Ctrl clicks add the fourth and fifth, leaving
  // out the third, so the selection is not contiguous.
  ClickRow(W(), shown[1]);
  ClickRow(W(), shown[3], Qt::ControlModifier);
  ClickRow(W(), shown[4], Qt::ControlModifier);
  ASSERT_TRUE(W().Action("ActMailURLs")->isEnabled());
  ClickRibbon(W(), "ActMailURLs");
  ASSERT_EQ(catcher.Urls.size(), 1);
  const QUrl mail = catcher.Urls.front();
  EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
  const QUrlQuery query(mail);
  EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Interessante Angebote gefunden"));
  const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
  // Each listing in the body starts with an opening angle bracket and the address, so three
  // matches mean exactly the three selected rows.
  EXPECT_EQ(body.count(QStringLiteral("<https://cgi.ebay.de/")), 3) << body.toStdString();
  for (int row : {shown[1], shown[3], shown[4]}) {
    const QString title = CellText(W(), row, "ViewTitle");
    // Each selected row must appear as its title, CR LF, its address in angle brackets, then CR
    // LF.
    EXPECT_TRUE(body.contains(title + QStringLiteral("\r\n<") + Listing(CellText(W(), row, "ViewNr")) + QStringLiteral(">\r\n")))
        << body.toStdString();
  }
}

TEST_F(WholeResults, TheListSavedThroughTheExportMenuIsTabSeparatedUtf16WithByteOrderMark) {
  ClickRibbon(W(), "ActFilterRow");
  QLineEdit* editor = W().Grd()->Header()->FilterRow()->Editor(W().Grd()->ColumnIndex(QStringLiteral("ViewTitle")));
  QTest::keyClicks(editor, QStringLiteral("neu"));
  // The click sorts by item number, so Nrs captures the filtered rows in the sorted order that the
  // file must follow.
  QTest::mouseClick(W().Grd()->View->header()->viewport(), Qt::LeftButton, {}, HeaderPoint(W(), "ViewNr"));
  const QStringList nrs = Nrs();
  ASSERT_GT(nrs.size(), 1);

  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Ergebnisse.csv"));
  // The step is queued before the click. When the "Datei" entry is clicked, the file dialog
  // handler is queued first, so it runs once the dialog is modal, fills in the path and accepts.
  WhenMenuOpens(QStringLiteral("Datei"), [file] {
    WhenOpens<QFileDialog>([file](QFileDialog& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Ergebnisliste speichern"));
      Named<QLineEdit>(d, "fileNameEdit").setText(file);
      static_cast<QDialog&>(d).accept();
    });
  });
  Click(*W().BarSubItemExport());
  EXPECT_TRUE(f.Dialogs.Messages().isEmpty()) << "no message after a successful save";

  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // Byte-order mark, then "Bild" TAB "Artikel-Nr." in UTF-16 LE.
  const QByteArray start("\xFF\xFE" "B\0i\0l\0d\0\t\0A\0r\0t\0i\0k\0e\0l\0-\0N\0r\0.\0\t\0", 2 + 2 * 17);
  ASSERT_TRUE(bytes.startsWith(start)) << bytes.left(40).toHex().toStdString();
  // UTF-16 code units are two bytes each, so an odd size would mean a broken file.
  ASSERT_EQ(bytes.size() % 2, 0);
  // Lines by hand: pairs of bytes, CR LF between lines, the number in the second cell.
  QStringList lines;
  QString line;
  // Starts after the mark and reads pairs low byte first. For example, the bytes 0x41 0x00 give
  // u'A'.
  for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    // A line ends only at an LF right after a CR; a lone LF stays inside the line.
    if (unit == u'\n' && line.endsWith(QLatin1Char('\r'))) {
      line.chop(1);
      lines << line;
      line.clear();
    } else {
      line += QChar(unit);
    }
  }
  // Text after the last CR LF is added as well, so a file ending in CR LF would yield an empty
  // extra line and fail the count check.
  lines << line;
  ASSERT_EQ(lines.size(), nrs.size() + 1) << "a caption line and one line per shown row";
  // Section 1 is the second tab-separated cell, which must equal the item number of the row in the
  // same position.
  for (qsizetype i = 0; i < nrs.size(); ++i) EXPECT_EQ(lines[i + 1].section(QLatin1Char('\t'), 1, 1), nrs[i]);
}

TEST(WholePictures, WithBilderSwitchedOnTheSearchFetchesEveryGalleryPictureAndTheTallRowsShowThem) {
  TWindowFixture f(150);
  TFrmMain& w = f.Open();
  // Pictures are switched on before any search, so the window has nothing to load yet.
  ClickRibbon(w, "ActDownloadPictures");
  ASSERT_TRUE(w.Action("ActDownloadPictures")->isChecked());
  EXPECT_TRUE(f.Dialogs.Messages().isEmpty()) << "nothing to load yet, so no question";
  KeyInEverything(w);
  ASSERT_TRUE(SearchByRibbon(w));
  ASSERT_GT(w.DMDB().QryResults.Count(), 100u);
  // Waits until no picture thread is left running.
  ASSERT_TRUE(PumpEventsUntil([&] { return w.PictureThreads().Count() == 0; }));
  EXPECT_FALSE(w.Progress()->isVisible());
  for (const TResultRow& row : w.DMDB().QryResults) {
    // Every result row must carry picture bytes once the threads have finished.
    ASSERT_TRUE(row.Picture) << row.Nr;
    // The 96 x 72 gallery picture, kept in the size a tall row shows it.
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(*row.Picture)).size(), QSize(80, 60)) << row.Nr;
  }
  ClickRibbon(w, "ActSwitchRowHeight");
  EXPECT_EQ(w.Grd()->View->CurrentRowHeight(), TResultGrid::kTallRowHeight);
  (void)w.Grd()->View->grab();
  // The grab above paints the view offscreen, which makes the delegate decode pictures. A count
  // above zero shows the tall rows' picture cells drew them.
  EXPECT_GT(w.Grd()->View->Delegate()->PictureDecodeCount(), 0) << "the picture cells show them";
}

}  // namespace
