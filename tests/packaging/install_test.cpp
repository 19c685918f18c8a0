// `cmake --install` into a fresh prefix: the files a desktop needs where it looks for them, the
// desktop entry and the AppStream metadata valid, and the installed program started from there
// finding its manual and taking a picture of its window.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "case_name.h"
#include "program_process.h"
#include "sandbox/service/sandbox_service.h"

namespace {

// Installs the build tree once per suite into a temporary prefix, and every test reads that one
// installation, so no test may change files under the prefix.
class Installed : public ::testing::Test {
 protected:
  // Runs once before the first test; the install result is stored rather than asserted here, so
  // each test can report a failed install with the tool's output.
  static void SetUpTestSuite() {
    Prefix = new QTemporaryDir;
    Install = new TProgramRun(RunProgram(QStringLiteral(VIRELO_CMAKE_COMMAND),
                                         {QStringLiteral("--install"), QStringLiteral(VIRELO_BUILD_DIR),
                                          QStringLiteral("--prefix"), Prefix->path()}));
  }
  // Deletes the run before the directory; deleting the QTemporaryDir removes the prefix together
  // with everything installed into it.
  static void TearDownTestSuite() {
    delete Install;
    delete Prefix;
  }
  // A failed install stops each test at its start, with exit code and both output streams in the
  // message, instead of letting it fail later on missing files.
  void SetUp() override { ASSERT_EQ(Install->ExitCode, 0) << Describe(*Install); }

  // Joins a relative path to the prefix, e.g. "share/applications" gives
  // "<prefix>/share/applications"; whether the file exists is not checked.
  static QString Path(const QString& relative) { return Prefix->path() + QLatin1Char('/') + relative; }

  // Static because the suite hooks are static; both pointers are null outside the suite's
  // lifetime.
  static inline QTemporaryDir* Prefix = nullptr;
  static inline TProgramRun* Install = nullptr;
};

// One row of the table below: a path relative to the prefix and whether the file must carry the
// executable bit.
struct FileCase {
  const char* path;
  bool executable;
};

class InstalledFile : public Installed, public ::testing::WithParamInterface<FileCase> {};

// The file must be a regular, non-empty file whose executable bit matches the row exactly, so a
// document installed as executable fails as well.
TEST_P(InstalledFile, IsInPlace) {
  const QFileInfo info(Path(QString::fromUtf8(GetParam().path)));
  ASSERT_TRUE(info.isFile()) << info.filePath().toStdString();
  EXPECT_GT(info.size(), 0);
  EXPECT_EQ(info.isExecutable(), GetParam().executable);
}

// Each case takes its name from its path through CaseName, so a failure names the file it
// concerns.
INSTANTIATE_TEST_SUITE_P(Table, InstalledFile,
                         ::testing::Values(FileCase{"bin/virelo", true}, FileCase{"bin/virelo-cli", true},
                                           FileCase{"bin/virelo-sandbox", true},
                                           FileCase{"share/virelo/virelo.html", false},
                                           FileCase{"share/virelo/virelo.pdf", false},
                                           FileCase{"share/applications/de.virelo.Virelo.desktop", false},
                                           FileCase{"share/icons/hicolor/scalable/apps/de.virelo.Virelo.svg", false},
                                           FileCase{"share/metainfo/de.virelo.Virelo.metainfo.xml", false}),
                         [](const auto& info) { return CaseName(info.param.path); });

// Besides the exit status, the output must contain neither "error" nor "warning", so a passing
// status with printed complaints still fails.
TEST_F(Installed, DesktopEntryIsValid) {
  const TProgramRun run = RunProgram(QStringLiteral("desktop-file-validate"),
                                     {Path(QStringLiteral("share/applications/de.virelo.Virelo.desktop"))});
  EXPECT_EQ(run.ExitCode, 0) << Describe(run);
  EXPECT_FALSE(run.Out.contains(QStringLiteral("error")) || run.Out.contains(QStringLiteral("warning"))) << Describe(run);
}

// --no-net keeps the validator offline, so the result does not depend on network access.
TEST_F(Installed, AppStreamMetadataIsValid) {
  const TProgramRun run = RunProgram(QStringLiteral("appstreamcli"),
                                     {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                      Path(QStringLiteral("share/metainfo/de.virelo.Virelo.metainfo.xml"))});
  EXPECT_EQ(run.ExitCode, 0) << Describe(run);
}

// Compares literal fragments of the XML text, so reordered attributes or other quoting break the
// test even where the XML means the same; the screenshot it names must also exist in the source
// tree.
TEST_F(Installed, MetadataNamesTheDesktopEntryAndTheScreenshot) {
  QFile file(Path(QStringLiteral("share/metainfo/de.virelo.Virelo.metainfo.xml")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">de.virelo.Virelo.desktop</launchable>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<summary>Blitzschnelle Suche bei eBay</summary>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("https://www.virelo.de/docs/screenshot-hauptfenster.png")));
  EXPECT_TRUE(QFileInfo::exists(QStringLiteral(VIRELO_SOURCE_DIR "/docs/screenshot-hauptfenster.png")))
      << "the picture the metadata names is kept in docs/";
}

// Run from the prefix, the program must print both manuals' paths inside that prefix; spacing and
// trailing newline of each expected line must match exactly.
TEST_F(Installed, ProgramFindsItsManualInTheDataFolder) {
  const TProgramRun run = RunProgram(Path(QStringLiteral("bin/virelo")), {QStringLiteral("--help")});
  ASSERT_EQ(run.ExitCode, 0) << Describe(run);
  EXPECT_TRUE(run.Out.contains(QStringLiteral("Handbuch:      %1\n").arg(Path(QStringLiteral("share/virelo/virelo.pdf")))))
      << Describe(run);
  EXPECT_TRUE(run.Out.contains(QStringLiteral("Hilfe:         %1\n").arg(Path(QStringLiteral("share/virelo/virelo.html")))))
      << Describe(run);
}

// A local sandbox with 400 listings and 200 categories stands behind the program; the
// configuration home is a temporary folder so no user settings are read or written, and the
// offscreen platform needs no display.
TEST_F(Installed, ProgramTakesAScreenshotAgainstTheSandbox) {
  sandbox::ServiceOptions options;
  options.Listings = 400;
  options.Categories = 200;
  sandbox::SandboxService service(options);
  service.Start();
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VIRELO_EBAY_BASE_URL"), QString::fromStdString(service.BaseUrl()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  const QString picture = home.path() + QStringLiteral("/hauptfenster.png");
  const TProgramRun run = RunProgram(Path(QStringLiteral("bin/virelo")),
                                     {QStringLiteral("--screenshot"), picture, QStringLiteral("--search"), QStringLiteral("Fernseher")},
                                     environment);
  // Stopped as soon as the program has ended, before an assertion can return early from the test.
  service.Stop();
  ASSERT_EQ(run.ExitCode, 0) << Describe(run);
  // 1005 by 614 is the picture size at scale factor 1, the same size the Factor1 case of the
  // screenshot program test expects.
  EXPECT_EQ(QImage(picture).size(), QSize(1005, 614));
}

}  // namespace
