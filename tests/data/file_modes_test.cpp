// The files of the data folder hold the user's searches, sellers and postal codes: each is
// readable by its owner only, whatever the umask, also when an older version left it open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "data/categories_bin.h"
#include "data/dm_database.h"
#include "database_support.h"
#include "shell/kiv_ini_files.h"

namespace {

// Returns the permission bits, for example 0600, or -1 when stat fails, so a missing file can
// never pass as having the expected mode.
int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Creates the file empty and gives it the given permissions, as a file from an older version could
// have.
void Touch(const QString& path, QFileDevice::Permissions permissions) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

// Equals 0644: readable by group and others.
const QFileDevice::Permissions kOpenToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

TEST(DataFolderFiles, AreWrittenForTheOwnerOnly) {
  // Under umask 022 new files would be 0644, yet 0600 is expected. The previous umask is restored
  // once everything is written.
  const mode_t umask = ::umask(022);
  TDataFolder folder;
  TRecordingPresenter presenter;
  {
    // dm lives only in this block, so it is destroyed before the ini file is written and the modes
    // are read.
    TDMDB dm(presenter);
    dm.StartDatabase();
    dm.QrySearches.Append();
    dm.QrySearches.Post();
    dm.QryCategories.Append({"1", "1", "Kameras", "Y", 1});
    dm.SaveCategories();
  }
  TkivIniFile(IniFileName()).WriteString("FrmMain", "CbxSeller", "verkäufer");
  ::umask(umask);
  EXPECT_EQ(Mode(folder.Path() + "Virelo.db"), 0600);
  EXPECT_EQ(Mode(folder.Path() + "Categories.bin"), 0600);
  EXPECT_EQ(Mode(folder.Path() + "Virelo.ini"), 0600);
}

// Files already at 0644 must be narrowed to 0600 when the database starts and when categories are
// saved, with no message to the user.
TEST(DataFolderFiles, LeftOpenByAnOlderVersionAreClosedToOthers) {
  TDataFolder folder;
  Touch(folder.Path() + "Virelo.db", kOpenToAll);
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  dm.StartDatabase();
  EXPECT_TRUE(presenter.Messages.isEmpty());
  EXPECT_EQ(Mode(folder.Path() + "Virelo.db"), 0600);
  Touch(TDMDB::CategoriesFileName(), kOpenToAll);
  dm.QryCategories.Append({"1", "1", "Kameras", "Y", 1});
  dm.SaveCategories();
  EXPECT_EQ(Mode(TDMDB::CategoriesFileName()), 0600);
}

}  // namespace
