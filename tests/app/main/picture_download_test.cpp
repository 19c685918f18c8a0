// The picture download of the main window against the sandbox over HTTP: the toggle and its
// question, the progress bar, hand-overs into the grid, a second run, a new search and the close
// while pictures load.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QProgressBar>
#include <QSignalSpy>

#include "widgets/grid/grid_view.h"
#include "gui_fixture.h"
#include "pictures/picture_download_thread.h"
#include "pictures/picture_threads.h"
#include "sandbox/service/gallery_picture.h"
#include "shell/kiv_ini_files.h"
#include "sandbox_everything.h"

namespace {

// The bar's format text while pictures load. Two tests compare against it.
const QString kLoading = QStringLiteral("Bilder werden geladen");

// n listings without pictures whose gallery addresses point at the sandbox, shown in the grid.
void FillRows(TWindowFixture& f, int n, int withoutAddress = 0) {
  TFrmMain& w = *f.Window;
  // Item numbers start at 110000000000, so row i is 110000000000 + i; row 4, for example, is
  // "110000000004". The rows from n on get no GalleryUrl.
  for (int i = 0; i < n + withoutAddress; ++i) {
    TResultRow row;
    row.Nr = std::to_string(110000000000LL + i);
    row.Title = "Artikel " + std::to_string(i);
    if (i < n) row.GalleryUrl = f.Service->BaseUrl() + "/pictures/" + row.Nr + ".png";
    w.DMDB().QryResults.Insert(std::move(row));
  }
  // The grid is attached after the inserts, so it shows all rows.
  w.Grd()->Attach();
}

int RowsWithPicture(TFrmMain& w) {
  int n = 0;
  for (const TResultRow& row : w.DMDB().QryResults) n += row.Picture ? 1 : 0;
  return n;
}

// The download has ended once no picture thread is counted. The pump's result is returned so that
// callers can assert on it.
bool DownloadsEnded(TFrmMain& w) {
  return PumpEventsUntil([&] { return w.PictureThreads().Count() == 0; });
}

// Slows the sandbox's answers by ms, so that a download is still running when the test acts.
void SetDelay(TWindowFixture& f, int ms) {
  sandbox::FaultSettings faults;
  faults.DelayMs = ms;
  f.Service->SetFaults(faults);
}

// Twenty-five rows and a yes to the question. The bar moves in steps of ten, with the grid
// receiving its pictures in the same batches, and the focused row 7 stays where it is.
TEST(PictureDownload, ToggleOnAsksThenLoadsTwentyFivePicturesInBatchesOfTen) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  FillRows(f, 25);
  TScriptedTaskDialogs yes({true});
  // How many rows hold their picture whenever the bar moves: one step per hand-over.
  std::vector<std::pair<int, int>> steps;
  QObject::connect(w.Progress(), &QProgressBar::valueChanged, [&](int value) {
    // value > 0 skips the reset to 0 when the bar appears.
    if (value > 0) steps.emplace_back(value, RowsWithPicture(w));
  });
  ASSERT_TRUE(w.Grd()->View->FocusSourceRow(7));
  w.Action("ActDownloadPictures")->trigger();
  ASSERT_EQ(yes.Messages().size(), 1);
  EXPECT_EQ(yes.Messages()[0].Kind, TTaskKind::Confirmation);
  EXPECT_EQ(yes.Messages()[0].Headline, QStringLiteral("Bilder nachladen?"));
  EXPECT_EQ(yes.Messages()[0].Text, QStringLiteral("Sollen die fehlenden Bilder für die Artikel nachgeladen werden?"));
  EXPECT_TRUE(w.Progress()->isVisible());
  EXPECT_EQ(w.Progress()->format(), kLoading);
  EXPECT_EQ(w.Progress()->value(), 0);
  EXPECT_NE(w.PictureThread(), nullptr);

  ASSERT_TRUE(DownloadsEnded(w));
  // 25 = 10 + 10 + 5. Each pair is the bar's value and the rows holding a picture at that moment,
  // so the bar and the grid move together.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{10, 10}, {20, 20}, {25, 25}}));
  EXPECT_EQ(w.Progress()->maximum(), 25);
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_EQ(w.PictureThread(), nullptr);
  EXPECT_EQ(w.Grd()->FocusedSourceRow(), 7) << "the user's row stays where it was";
  EXPECT_TRUE(w.Grd()->View->updatesEnabled()) << "repainting resumed after the hand-overs";
  for (const TResultRow& row : w.DMDB().QryResults) {
    ASSERT_TRUE(row.Picture) << row.Nr;
    // The 96 x 72 gallery picture is kept as shown in a tall row: 80 x 60.
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(*row.Picture)).size(), QSize(80, 60)) << row.Nr;
  }
  // The grid shows them: its picture cells decode the bytes when painted.
  w.Action("ActSwitchRowHeight")->trigger();
  (void)w.Grd()->View->grab();
  // A count above zero shows that painting went through the picture cells.
  EXPECT_GT(w.Grd()->View->Delegate()->PictureDecodeCount(), 0);
}

// Twelve rows with an address and three without. Both the maximum and the pictures fetched count
// only the twelve, and the three stay empty.
TEST(PictureDownload, RowsWithoutAddressAreNeitherFetchedNorCounted) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  FillRows(f, 12, 3);
  TScriptedTaskDialogs yes({true});
  w.Action("ActDownloadPictures")->trigger();
  ASSERT_TRUE(DownloadsEnded(w));
  EXPECT_EQ(w.Progress()->maximum(), 12);
  EXPECT_EQ(w.Progress()->value(), 12);
  EXPECT_EQ(RowsWithPicture(w), 12);
}

// The spy is created after the first run, so it sees only the second run. That run finds nothing
// missing: the bar shows, hides again and never moves above 0.
TEST(PictureDownload, SecondRunWithAllPicturesPresentEndsAtOnceAndHidesTheBar) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  FillRows(f, 5);
  TScriptedTaskDialogs yes({true, true});
  w.Action("ActDownloadPictures")->trigger();
  ASSERT_TRUE(DownloadsEnded(w));
  w.Action("ActDownloadPictures")->trigger();  // off
  EXPECT_FALSE(w.Action("ActDownloadPictures")->isChecked());
  QSignalSpy moves(w.Progress(), &QProgressBar::valueChanged);
  w.Action("ActDownloadPictures")->trigger();  // on again: nothing is missing
  EXPECT_TRUE(w.Progress()->isVisible());
  ASSERT_TRUE(DownloadsEnded(w));
  EXPECT_FALSE(w.Progress()->isVisible()) << "the end hides the bar";
  for (const QList<QVariant>& move : moves) EXPECT_EQ(move.at(0).toInt(), 0) << "no progress is reported";
}

// No answers are scripted here, so the question gets the fixture's "Nein". The toggle stays on but
// nothing loads, and the next search starts the download without asking.
TEST(PictureDownload, NoKeepsTheToggleOnAndTheNextSearchLoadsThePictures) {
  TWindowFixture f(15);
  TFrmMain& w = f.Open();
  FillRows(f, 5);
  w.Action("ActDownloadPictures")->trigger();  // the fixture answers "Nein"
  EXPECT_EQ(f.Dialogs.Messages().size(), 1);
  EXPECT_TRUE(w.Action("ActDownloadPictures")->isChecked());
  EXPECT_EQ(w.PictureThread(), nullptr);
  EXPECT_FALSE(w.Progress()->isVisible());
  EXPECT_EQ(RowsWithPicture(w), 0);

  TypeEverything(w);
  ASSERT_TRUE(f.SearchByF7());
  ASSERT_GT(w.DMDB().QryResults.Count(), 0u);
  EXPECT_NE(w.PictureThread(), nullptr) << "the finished search starts the download";
  ASSERT_TRUE(DownloadsEnded(w));
  EXPECT_EQ(RowsWithPicture(w), static_cast<int>(w.DMDB().QryResults.Count()));
  EXPECT_EQ(f.Dialogs.Messages().size(), 1) << "a search asks nothing";
}

// With no rows there is no question and no thread, yet the toggle still turns on.
TEST(PictureDownload, NoQuestionWithAnEmptyResultTable) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  w.Action("ActDownloadPictures")->trigger();
  EXPECT_TRUE(w.Action("ActDownloadPictures")->isChecked());
  EXPECT_TRUE(f.Dialogs.Messages().isEmpty());
  EXPECT_EQ(w.PictureThread(), nullptr);
}

// The same search runs again while the download is still at work. The old thread is terminated and
// the table emptied, and even after the new search ends no picture from the old thread has landed
// on one of the rows that came back.
TEST(PictureDownload, NewSearchWhileLoadingLetsNoOldPictureIntoTheNewTable) {
  TWindowFixture f(40);
  TFrmMain& w = f.Open();
  TypeEverything(w);
  ASSERT_TRUE(f.SearchByF7());
  ASSERT_GE(w.DMDB().QryResults.Count(), 30u);
  SetDelay(f, 60);
  TScriptedTaskDialogs yes({true});
  w.Action("ActDownloadPictures")->trigger();
  ASSERT_TRUE(PumpEventsUntil([&] { return RowsWithPicture(w) >= 10; }));
  // Kept so that the test can check whether this thread is terminated after F7.
  TPictureDownloadThread* old = w.PictureThread();

  // The same search again: the same item numbers come back into the emptied table.
  QTest::keyClick(&w, Qt::Key_F7);
  EXPECT_TRUE(old->Terminated());
  EXPECT_EQ(w.PictureThread(), nullptr);
  EXPECT_NE(w.Progress()->format(), kLoading) << "the picture bar made way for the search";
  EXPECT_EQ(RowsWithPicture(w), 0);
  ASSERT_TRUE(PumpEventsUntil([&] { return w.ControlsEnabled(); }));
  // The new download has only just started; everything in the table now came from the old one.
  EXPECT_EQ(RowsWithPicture(w), 0);
  ASSERT_TRUE(DownloadsEnded(w));
  EXPECT_EQ(RowsWithPicture(w), static_cast<int>(w.DMDB().QryResults.Count()));
}

TEST(PictureDownload, AddressAnsweringNotFoundLeavesOnlyThatRowEmpty) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  FillRows(f, 12);
  const std::string broken = "110000000004";
  w.DMDB().QryResults.LocateForEdit(broken)->GalleryUrl = f.Service->BaseUrl() + "/pictures/missing.png";
  TScriptedTaskDialogs yes({true});
  // stderr is captured around the download. The capture is read before the ASSERT, so it is ended
  // even when the download never finishes.
  testing::internal::CaptureStderr();
  w.Action("ActDownloadPictures")->trigger();
  const bool ended = DownloadsEnded(w);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  // Only the row whose address answers with not found lacks a picture.
  for (const TResultRow& row : w.DMDB().QryResults) EXPECT_EQ(row.Picture.has_value(), row.Nr != broken) << row.Nr;
  EXPECT_NE(log.find("[ERROR]"), std::string::npos);
  EXPECT_EQ(yes.Messages().size(), 1) << "the user sees no message";
  EXPECT_FALSE(w.Progress()->isVisible());
}

// Forty slow pictures with a close in the middle. The toggle is stored as on and is checked again
// in the next window.
TEST(PictureDownload, ClosingWhileLoadingStopsAndKeepsTheToggle) {
  TWindowFixture f;
  TFrmMain& w = f.Open();
  FillRows(f, 40);
  SetDelay(f, 100);
  TScriptedTaskDialogs yes({true});
  w.Action("ActDownloadPictures")->trigger();
  ASSERT_TRUE(PumpEventsUntil([&] { return RowsWithPicture(w) >= 10; }));
  f.Close();  // stops the download, joins its thread and frees the window
  EXPECT_TRUE(TkivIniFile(f.IniFile()).ReadBool("FrmMain", "ActDownloadPictures", false));
  TFrmMain& again = f.Open();
  EXPECT_TRUE(again.Action("ActDownloadPictures")->isChecked());
}

}  // namespace
