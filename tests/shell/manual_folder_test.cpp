// Where the program looks for virelo.html and virelo.pdf: beside itself (the build tree) or in the
// installation's share/virelo/ beside its bin/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/manual_folder.h"

namespace {

// A set of empty files made under a temporary prefix, and the folder ManualFolder should pick,
// with its trailing slash.
struct ManualCase {
  const char* name;
  QStringList files;     // made under the prefix
  const char* expected;  // the folder found, relative to the prefix
};

class FindsManual : public ::testing::TestWithParam<ManualCase> {};

// The program folder passed in is the prefix's bin/ with a trailing slash, as in a real
// installation.
TEST_P(FindsManual, InTheBuildTreeOrTheInstallation) {
  const ManualCase& c = GetParam();
  QTemporaryDir prefix;
  QDir(prefix.path()).mkpath(QStringLiteral("bin"));
  for (const QString& file : c.files) {
    const QString path = prefix.path() + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(ManualFolder(prefix.path() + QStringLiteral("/bin/")), prefix.path() + QLatin1Char('/') + QString::fromUtf8(c.expected));
}

// Files beside the program win. A PDF alone marks the installed folder. Unrelated files do not.
// With no manual anywhere the result falls back to bin/.
INSTANTIATE_TEST_SUITE_P(
    Table, FindsManual,
    ::testing::Values(
        ManualCase{"BesideTheProgram", {"bin/virelo.html", "bin/virelo.pdf"}, "bin/"},
        ManualCase{"Installed", {"share/virelo/virelo.html", "share/virelo/virelo.pdf"}, "share/virelo/"},
        ManualCase{"InstalledPdfOnly", {"share/virelo/virelo.pdf"}, "share/virelo/"},
        ManualCase{"BesideTheProgramWinsOverInstalled",
                   {"bin/virelo.html", "share/virelo/virelo.html", "share/virelo/virelo.pdf"}, "bin/"},
        ManualCase{"NowhereStaysBesideTheProgram", {}, "bin/"},
        ManualCase{"OtherFilesInShareAreNoManual", {"share/virelo/liesmich.txt"}, "bin/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The installed data folder is given relative to the program's folder.
TEST(ManualFolder, InstalledDataFolderLiesBesideBin) {
  EXPECT_EQ(InstalledDataFolderFromProgram(), QStringLiteral("../share/virelo"));
}

}  // namespace
