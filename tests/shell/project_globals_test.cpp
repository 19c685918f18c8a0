/*
 * Checks where the program keeps its settings. A Pfad.ini in the program folder can redirect the
 * settings file. The default folder follows XDG_CONFIG_HOME. Date-times are stored in the locale's
 * form. The data folder is made for the owner alone. Stale temporary files are removed at start.
 * Tests that change the environment or the global settings name put them back.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"
#include "shell/stale_temp_files.h"

namespace {

// The content of Pfad.ini, or none, and the settings path expected.
struct PfadCase {
  const char* name;
  const char* pfadIni;  // null: no Pfad.ini
  const char* expected;  // with PROG standing for the program folder
};

class ResolveIni : public ::testing::TestWithParam<PfadCase> {};

// "PROG/" in the expected text is replaced by the temporary program folder with its trailing
// slash.
TEST_P(ResolveIni, FollowsPfadIni) {
  const PfadCase& c = GetParam();
  QTemporaryDir program;
  const QString prog = program.path() + "/";
  if (c.pfadIni) {
    QFile f(prog + "Pfad.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.pfadIni);
  }
  QString expected = QString::fromUtf8(c.expected);
  expected.replace("PROG/", prog);
  EXPECT_EQ(ResolveIniFileName("/home/u/.config/Virelo/Virelo.ini", prog), expected);
}

// A leading "*" stands for the program folder, optionally followed by either kind of slash. An
// asterisk elsewhere is taken literally. A missing file or key keeps the given default path.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveIni,
    ::testing::Values(PfadCase{"NoPfadIni", nullptr, "/home/u/.config/Virelo/Virelo.ini"},
                      PfadCase{"NoIniKey", "[Pfad]\nOther=1\n", "/home/u/.config/Virelo/Virelo.ini"},
                      PfadCase{"LoneAsterisk", "[Pfad]\nIni=*\n", "PROG/Virelo.ini"},
                      PfadCase{"AsteriskFolder", "[Pfad]\nIni=*Daten\n", "PROG/Daten/Virelo.ini"},
                      PfadCase{"AsteriskSlashFolder", "[Pfad]\nIni=*/Daten\n", "PROG/Daten/Virelo.ini"},
                      PfadCase{"AsteriskBackslashFolder", "[Pfad]\nIni=*\\Daten\n", "PROG/Daten/Virelo.ini"},
                      PfadCase{"AbsoluteFolder", "[Pfad]\nIni=/srv/virelo\n", "/srv/virelo/Virelo.ini"},
                      PfadCase{"AsteriskNotFirst", "[Pfad]\nIni=/srv/*x/\n", "/srv/*x/Virelo.ini"}),
    [](const auto& info) { return info.param.name; });

// An empty variable counts as unset and falls back to ~/.config; the old value is put back at the
// end.
TEST(SpecialFolder, FollowsXdgConfigHome) {
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "/tmp/xdg-test");
  EXPECT_EQ(GetSpecialFolder(), "/tmp/xdg-test");
  qputenv("XDG_CONFIG_HOME", "");
  EXPECT_EQ(GetSpecialFolder(), QDir::homePath() + "/.config");
  qputenv("XDG_CONFIG_HOME", old);
}

// Midnight is written without a time, and unreadable or missing text gives the default passed in;
// the round trip compares as double.
TEST(KivIniFile, DateTimesInTheLocaleForm) {
  const QLocale german(QLocale::German, QLocale::Germany);
  const platform::TDateTime christmas = platform::EncodeDateTime(2024, 12, 24, 18, 5, 0);
  EXPECT_EQ(TkivIniFile::DateTimeToText(christmas, german), "24.12.2024 18:05:00");
  EXPECT_EQ(TkivIniFile::DateTimeToText(platform::EncodeDateTime(2024, 12, 24), german), "24.12.2024");

  QTemporaryDir dir;
  TkivIniFile ini(dir.path() + "/Virelo.ini", german);
  ini.WriteDateTime("FrmMain", "CategoryUpdateTime", christmas);
  EXPECT_DOUBLE_EQ(ini.ReadDateTime("FrmMain", "CategoryUpdateTime", 0), christmas);
  ini.WriteString("FrmMain", "Broken", "kein Datum");
  EXPECT_EQ(ini.ReadDateTime("FrmMain", "Broken", 42.0), 42.0);
  EXPECT_EQ(ini.ReadDateTime("FrmMain", "Missing", 0), 0);
  ini.WriteString("FrmMain", "CbxSeller", "Müller;Schäfer");
  EXPECT_EQ(ini.ReadString("FrmMain", "CbxSeller", ""), "Müller;Schäfer");
}

}  // namespace

namespace {

// Returns the nine owner, group and other permission bits of a path, or -1 when it does not exist.
int Mode(const QString& path) {
  QFileInfo info(path);
  return info.exists() ? static_cast<int>(info.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                               QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther))
                       : -1;
}

const int kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// The data folder is made for the owner alone; one an older version made open is closed.
TEST(DataFolder, IsTheOwnersAlone) {
  // The environment and the global settings name are restored before the expectations, so a failed
  // check leaves no changed state behind.
  QTemporaryDir config;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  const QString oldIni = IniFileName();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  InitIniFileName();
  const int created = Mode(config.path() + "/Virelo");
  // The folder is opened to group and others here, so the second InitIniFileName must close it
  // again.
  QFile::setPermissions(config.path() + "/Virelo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                       QFile::ExeOther);
  InitIniFileName();
  const int existing = Mode(config.path() + "/Virelo");
  const QString ini = IniFileName();
  qputenv("XDG_CONFIG_HOME", oldConfig);
  SetIniFileName(oldIni);
  EXPECT_EQ(ini, config.path() + "/Virelo/Virelo.ini");
  EXPECT_EQ(created, kOwnerOnlyFolder);
  EXPECT_EQ(existing, kOwnerOnlyFolder);
}

// Writes a small file and backdates its modification time by ageSeconds from now.
void WriteAged(const QString& path, int ageSeconds, const QDateTime& now) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[FrmMain]\n");
  ASSERT_TRUE(file.flush());  // a later flush would set the time anew
  ASSERT_TRUE(file.setFileTime(now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

// Only our own temporary names, and only those older than an hour: a younger one may be written
// by a second copy right now.
TEST(StaleTemporaryFiles, OlderThanAnHourAreRemovedAtStart) {
  // Removed: Virelo.ini.tmp-a1B2c3 (two hours) and Categories.bin.tmp-Zz9yY8 (3,700 s, just over
  // the hour). Kept: young1 (600 s), Notizen.txt.tmp-a1B2c3, which has no base name of the
  // program's own files, and tmp-kurz, whose suffix has not six characters.
  QTemporaryDir folder;
  const QDateTime now = QDateTime::currentDateTime();
  WriteAged(folder.filePath("Virelo.ini"), 7200, now);
  WriteAged(folder.filePath("Virelo.ini.tmp-a1B2c3"), 7200, now);
  WriteAged(folder.filePath("Categories.bin.tmp-Zz9yY8"), 3700, now);
  WriteAged(folder.filePath("Virelo.ini.tmp-young1"), 600, now);
  WriteAged(folder.filePath("Notizen.txt.tmp-a1B2c3"), 7200, now);
  WriteAged(folder.filePath("Virelo.ini.tmp-kurz"), 7200, now);
  RemoveStaleTemporaryFiles(folder.path(), folder.filePath("Virelo.ini"), now);
  QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  EXPECT_EQ(left.join(',').toStdString(), "Notizen.txt.tmp-a1B2c3,Virelo.ini,Virelo.ini.tmp-kurz,Virelo.ini.tmp-young1");
}

}  // namespace
