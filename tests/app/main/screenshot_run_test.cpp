// virelo --screenshot inside the test process: the main window against the sandbox, a search, a PNG
// of the window; the German reasons when no picture is made; the settings file left alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "app/main/screenshot_run.h"
#include "case_name.h"
#include "gui_fixture.h"
#include "sandbox/service/fault_settings.h"

namespace {

// An empty array on an open failure makes the byte comparison fail, rather than the test stopping
// here.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT inside a void helper only leaves the helper; the test then runs on without a settings
  // file.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(Screenshot, SavesTheWindowWithItsResultsAndLeavesTheSettings) {
  TWindowFixture f;
  // CRLF line ends included. The file is compared byte for byte after the run, so any write to it
  // by the screenshot would show.
  const QByteArray settings = "[FrmMain]\r\nChkTippfehler=0\r\nChkIncludeDescription=1\r\nCbxPlattform=0\r\n";
  WriteAll(f.IniFile(), settings);
  const QString file = f.Folder.path() + QStringLiteral("/fenster.png");
  // Runs the whole program path inside the test process, against the fixture's sandbox service.
  const TScreenshotOutcome outcome = TakeScreenshot({file, kEverything});
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  const QImage image(file);
  ASSERT_FALSE(image.isNull());
  // The message repeats the file path and the size, with a multiplication sign between width and
  // height.
  EXPECT_EQ(image.size(), QSize(1005, 614)) << "the window's designed size";
  EXPECT_EQ(outcome.PixelSize, image.size());
  EXPECT_EQ(outcome.Message, QStringLiteral("Bild des Hauptfensters gespeichert: %1 (1005 × 614 Pixel)").arg(file));
  EXPECT_EQ(ReadAll(f.IniFile()), settings) << "no history, placement or layout written";
}

TEST(Screenshot, WithoutSearchShowsTheEmptyWindow) {
  TWindowFixture f;
  const QString file = f.Folder.path() + QStringLiteral("/leer.png");
  // With no search, the window is still drawn and saved at its full size.
  const TScreenshotOutcome outcome = TakeScreenshot({file, std::nullopt});
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  EXPECT_EQ(QImage(file).size(), QSize(1005, 614));
}

struct RefusalCase {
  const char* name;
  const char* file;   // under the test's folder
  const char* fault;  // the sandbox's fault for every request; empty: none
  int timeoutMs;
  const char* message;  // the start of the German reason; FOLDER stands for the test's folder
};

class Refuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refuses, WithAGermanReasonAndNoPicture) {
  const RefusalCase& c = GetParam();
  TWindowFixture f;
  // An empty fault text has a NUL first character and installs no faults. For these texts the test
  // expects ApplyFaultText to return false before the faults reach the service.
  if (*c.fault) {
    sandbox::FaultSettings faults;
    ASSERT_FALSE(sandbox::ApplyFaultText(c.fault, faults));
    f.Service->SetFaults(faults);
  }
  const QString file = f.Folder.path() + QLatin1Char('/') + QString::fromUtf8(c.file);
  TScreenshotRequest request{file, QStringLiteral("Fernseher")};
  // In ServiceTooSlow the sandbox delays each request 5000 ms against a 1000 ms limit. The limit
  // appears as "(1 s)" in the reason.
  request.Timeout = std::chrono::milliseconds(c.timeoutMs);
  const TScreenshotOutcome outcome = TakeScreenshot(request);
  EXPECT_FALSE(outcome.Ok);
  QString expected = QString::fromUtf8(c.message);
  expected.replace(QStringLiteral("FOLDER"), f.Folder.path());
  // Only the beginning is compared, because a reason may go on, as the eBay error message does
  // with its detail.
  EXPECT_TRUE(outcome.Message.startsWith(expected)) << outcome.Message.toStdString();
  // A refused run leaves no file behind, not even an empty one.
  EXPECT_FALSE(QFile::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refuses,
    ::testing::Values(
        RefusalCase{"MissingFolder", "fehlt/bild.png", "", 60000, "Der Ordner FOLDER/fehlt für das Bild existiert nicht."},
        RefusalCase{"NoPngName", "bild.jpg", "", 60000, "Das Bild wird als PNG gespeichert: der Dateiname FOLDER/bild.jpg muss auf .png enden."},
        RefusalCase{"EbayError", "bild.png", "failure=10", 60000,
                    "Kein Bild gespeichert, das Fenster meldet einen Fehler: eBay-API-Fehler"},
        RefusalCase{"ServiceTooSlow", "bild.png", "delay=5000", 1000,
                    "Das Hauptfenster ist in der vorgesehenen Zeit (1 s) nicht bereit geworden; kein Bild gespeichert."}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(ScreenshotMessages, OnlyAnErrorFailsTheRun) {
  const QList<TTaskMessage> harmless{{TTaskKind::Information, QStringLiteral("Es wurden keine Artikel gefunden."), QString()},
                                     {TTaskKind::Warning, QStringLiteral("Zu hohe Artikelanzahl"), QStringLiteral("…")}};
  // Information and warning messages leave the run a success.
  EXPECT_EQ(ScreenshotFailure(harmless), std::nullopt);
  QList<TTaskMessage> failing = harmless;
  failing << TTaskMessage{TTaskKind::Error, QStringLiteral("eBay-API-Fehler"), QStringLiteral("Zeile eins\nZeile zwei")};
  // The failure joins the error's headline and detail with an en dash and turns the detail's line
  // breaks into spaces. DescribeTaskMessage instead prefixes the kind, "Fehler:", and uses plain
  // spaces.
  EXPECT_EQ(ScreenshotFailure(failing),
            QStringLiteral("Kein Bild gespeichert, das Fenster meldet einen Fehler: eBay-API-Fehler – Zeile eins Zeile zwei"));
  EXPECT_EQ(DescribeTaskMessage(failing.last()), QStringLiteral("Fehler: eBay-API-Fehler Zeile eins Zeile zwei"));
}

}  // namespace
