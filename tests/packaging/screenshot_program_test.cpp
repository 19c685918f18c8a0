// virelo --screenshot as a separate program against the sandbox: the picture at every scale factor
// of the desktop, and the exit status and German message when it cannot be made.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "case_name.h"
#include "program_process.h"
#include "sandbox/service/sandbox_service.h"

namespace {

// The binary in the build tree, not an installed copy.
const QString kProgram = QStringLiteral(VIRELO_BIN_DIR "/virelo");

// One sandbox service and one empty configuration home per test. Members are built in declaration
// order, so Service and Home exist before the constructor body starts the service and fills
// Environment.
struct TSandboxHome {
  sandbox::SandboxService Service{Options()};
  QTemporaryDir Home;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();

  TSandboxHome() {
    Service.Start();
    Environment.insert(QStringLiteral("VIRELO_EBAY_BASE_URL"), QString::fromStdString(Service.BaseUrl()));
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Home.path());
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  // Stops the service before Home and Environment are destroyed.
  ~TSandboxHome() { Service.Stop(); }

  static sandbox::ServiceOptions Options() {
    sandbox::ServiceOptions options;
    options.Listings = 400;
    options.Categories = 200;
    return options;
  }
};

struct ScaleCase {
  const char* name;
  const char* factor;
  QSize size;
};

class ScaledScreenshot : public ::testing::TestWithParam<ScaleCase> {};

// Each expected size is the factor-1 size times the factor, rounded: 1005 × 1.5 = 1507.5 gives
// 1508, 614 × 1.5 = 921.
TEST_P(ScaledScreenshot, HasTheWindowsSizeTimesTheFactor) {
  const ScaleCase& c = GetParam();
  TSandboxHome sandbox;
  sandbox.Environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromUtf8(c.factor));
  const QString picture = sandbox.Home.path() + QStringLiteral("/fenster.png");
  const TProgramRun run = RunProgram(kProgram, {QStringLiteral("--screenshot"), picture, QStringLiteral("--search"),
                                                QStringLiteral("Kinderwagen")},
                                     sandbox.Environment);
  ASSERT_EQ(run.ExitCode, 0) << Describe(run);
  // Standard output must also begin with the save message naming the picture's path.
  EXPECT_EQ(QImage(picture).size(), c.size);
  EXPECT_TRUE(run.Out.startsWith(QStringLiteral("Bild des Hauptfensters gespeichert: %1").arg(picture))) << Describe(run);
}

INSTANTIATE_TEST_SUITE_P(Table, ScaledScreenshot,
                         ::testing::Values(ScaleCase{"Factor1", "1", {1005, 614}}, ScaleCase{"Factor1_5", "1.5", {1508, 921}},
                                           ScaleCase{"Factor2", "2", {2010, 1228}}),
                         [](const auto& info) { return CaseName(info.param.name); });

// One failing invocation: its arguments, the expected exit status and a part of the message
// expected on standard error.
struct FailureCase {
  const char* name;
  QStringList arguments;  // PICTURE stands for a file in the test's folder
  int exitCode;
  const char* message;
};

class FailingRun : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingRun, ExitsWithItsStatusAndSaysWhyInGerman) {
  const FailureCase& c = GetParam();
  TSandboxHome sandbox;
  QStringList arguments = c.arguments;
  // PICTURE becomes a file in a folder that does not exist under the home, so saving fails while
  // the arguments themselves are valid.
  arguments.replaceInStrings(QStringLiteral("PICTURE"), sandbox.Home.path() + QStringLiteral("/fehlt/bild.png"));
  const TProgramRun run = RunProgram(kProgram, arguments, sandbox.Environment);
  EXPECT_EQ(run.ExitCode, c.exitCode) << Describe(run);
  EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.message))) << Describe(run);
  // A failure must write nothing to standard output.
  EXPECT_TRUE(run.Out.isEmpty()) << Describe(run);
}

// Status 1 when the picture cannot be saved, 64 for usage errors: an unknown option, or --search
// without --screenshot.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingRun,
    ::testing::Values(FailureCase{"MissingFolder", {"--screenshot", "PICTURE"}, 1, "für das Bild existiert nicht."},
                      FailureCase{"UnknownOption", {"--bunt"}, 64, "Unbekannte Angabe: --bunt"},
                      FailureCase{"SearchAlone", {"--search", "Fernseher"}, 64,
                                  "Die Option --search gilt nur zusammen mit --screenshot."}),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
