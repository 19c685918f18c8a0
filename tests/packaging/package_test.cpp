// `cpack -G DEB`: a Debian package of the installation whose dependencies dpkg-shlibdeps found.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "program_process.h"

namespace {

// Builds the package from the build directory's CPack configuration into a temporary folder,
// allowing 600000 ms, ten minutes, instead of RunProgram's default two.
TEST(DebianPackage, HoldsTheInstallationAndItsLibrariesDependencies) {
  QTemporaryDir work;
  const TProgramRun pack = RunProgram(QStringLiteral(VIRELO_CPACK_COMMAND),
                                      {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                       QStringLiteral(VIRELO_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), work.path()},
                                      QProcessEnvironment::systemEnvironment(), 600000);
  ASSERT_EQ(pack.ExitCode, 0) << Describe(pack);
  // Exactly one file matching the pattern must appear; none or several fails with the packer's
  // output in the message.
  const QStringList packages = QDir(work.path()).entryList({QStringLiteral("virelo_*.deb")});
  ASSERT_EQ(packages.size(), 1) << pack.Out.toStdString();
  const QString deb = work.path() + QLatin1Char('/') + packages.first();

  // Asks dpkg-deb for the control fields Package and Depends; the Package line is expected first
  // and must name exactly the package, newline included.
  const TProgramRun fields = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Package"),
                                                                     QStringLiteral("Depends")});
  ASSERT_EQ(fields.ExitCode, 0) << Describe(fields);
  EXPECT_TRUE(fields.Out.startsWith(QStringLiteral("Package: virelo\n"))) << Describe(fields);
  // Found in the programs by dpkg-shlibdeps, and the database driver Qt loads as a plug-in.
  for (const char* dependency : {"libqt6widgets6", "libqt6svg6", "libcurl4", "libxml2", "libqt6sql6-sqlite"})
    EXPECT_TRUE(fields.Out.contains(QString::fromUtf8(dependency))) << dependency << "\n" << Describe(fields);

  // dpkg-deb -c lists the archive's paths as "./usr/..."; each expected entry ends with its
  // newline, so a longer path that only begins with it does not count.
  const TProgramRun contents = RunProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
  ASSERT_EQ(contents.ExitCode, 0) << Describe(contents);
  for (const char* file : {"./usr/bin/virelo\n", "./usr/bin/virelo-cli\n", "./usr/share/virelo/virelo.pdf\n",
                           "./usr/share/applications/de.virelo.Virelo.desktop\n",
                           "./usr/share/metainfo/de.virelo.Virelo.metainfo.xml\n",
                           "./usr/share/icons/hicolor/scalable/apps/de.virelo.Virelo.svg\n"})
    EXPECT_TRUE(contents.Out.contains(QString::fromUtf8(file))) << file;
}

}  // namespace
