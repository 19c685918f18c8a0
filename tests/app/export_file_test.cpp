/*
 * Tests for the export writer. WriteExportFile must store text as UTF-16 little endian behind the
 * bytes ff fe and replace an existing file only when the whole write succeeds. Every failure must
 * leave the old file or folder as it was, leave no stray file in the folder, and put a German
 * message naming the native path into the error string. Utf16LeWithBom is checked for its bytes
 * alone. WithDefaultExtension is checked for the name a save dialog should use.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "app/core/export_file.h"

namespace {

// An unopenable file yields a marker instead of empty bytes, so a missing file can never match an
// expected empty or old content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

TEST(ExportFile, WritesUtf16LittleEndianWithByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath("liste.csv");
  QString error;
  ASSERT_TRUE(WriteExportFile(path, QStringLiteral("Nr\tTitel\r\n1\tÄpfel ß\r\n"), &error)) << error.toStdString();
  // The length is given explicitly because the literal holds NUL bytes, where QByteArray would
  // otherwise stop. It is 2 for ff fe plus 2 bytes for each of the 21 characters: 10 in the first
  // line and 11 in the second. Ä and ß fall below U+0100, so each becomes its single Latin-1 byte
  // followed by 00.
  const QByteArray expected("\xFF\xFE"
                            "N\0r\0\t\0T\0i\0t\0e\0l\0\r\0\n\0"
                            "1\0\t\0\xC4\0p\0f\0e\0l\0 \0\xDF\0\r\0\n\0",
                            2 + 2 * 21);
  EXPECT_EQ(ReadAll(path).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(ExportFile, CharacterOutsideTheBasicPlaneBecomesASurrogatePair) {
  // A character beyond U+FFFF takes two 16-bit units, each written low byte first, so the result
  // is six bytes after the mark.
  EXPECT_EQ(Utf16LeWithBom(QString::fromUtf8("\xF0\x9F\x98\x80")).toHex(' ').toStdString(), "ff fe 3d d8 00 de");
}

TEST(ExportFile, EmptyListGivesOnlyTheByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath("leer.txt");
  // A null error pointer is accepted when the caller does not want the message.
  ASSERT_TRUE(WriteExportFile(path, QString(), nullptr));
  EXPECT_EQ(ReadAll(path).toHex(' ').toStdString(), "ff fe");
}

TEST(ExportFile, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("liste.txt");
  // The first text is much longer than the second, so the exact eight-byte result shows the file
  // was replaced, not overwritten in place with the old tail left over.
  ASSERT_TRUE(WriteExportFile(path, QStringLiteral("alt, viel länger als der neue Text"), nullptr));
  ASSERT_TRUE(WriteExportFile(path, QStringLiteral("neu"), nullptr));
  EXPECT_EQ(ReadAll(path).toHex(' ').toStdString(), "ff fe 6e 00 65 00 75 00");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(',').toStdString(), "liste.txt");
}

TEST(ExportFile, ReadOnlyFolderKeepsTheOldFile) {
  // The owner check is skipped for root because folder permissions do not stop root.
  if (geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("liste.csv");
  ASSERT_TRUE(WriteExportFile(path, QStringLiteral("alt"), nullptr));
  const QByteArray old = ReadAll(path);
  // Without write permission on the folder, no file can be created or renamed in it. Permissions
  // are restored before any check, so QTemporaryDir can still delete the folder if a check fails.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  QString error;
  EXPECT_FALSE(WriteExportFile(path, QStringLiteral("neu"), &error));
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_NE(error.indexOf(QDir::toNativeSeparators(path)), -1) << error.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(',').toStdString(), "liste.csv");
}

// The process may write no file beyond `bytes` while it lives: every write past that fails with
// EFBIG, as a full disk fails with ENOSPC, and root is bound by it too.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the test
    // process. The previous handler and limit are kept for the destructor to restore.
    FOldSignal = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    // Only the soft limit changes; keeping the hard limit lets the destructor raise the soft limit
    // again without privileges.
    const rlimit limit{bytes, FOld.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    ::signal(SIGXFSZ, FOldSignal);
  }

 private:
  rlimit FOld{};
  sighandler_t FOldSignal = nullptr;
};

// A small export is buffered whole until the commit; its failed flush must not pass for success
// nor put a short file in place of the old one.
TEST(ExportFile, AFullDiskKeepsTheOldFileAndSaysWhyInGerman) {
  QTemporaryDir dir;
  const QString path = dir.filePath("liste.csv");
  ASSERT_TRUE(WriteExportFile(path, QStringLiteral("alt"), nullptr));
  const QByteArray old = ReadAll(path);
  QString error;
  bool written;
  {
    // A limit of 0 makes any new write fail, while the old file stays readable. The scope ends
    // before ReadAll, so the checks run without the limit.
    TFileSizeLimit limit(0);
    written = WriteExportFile(path, QStringLiteral("Titel\tPreis\nKamera\t12,50\n"), &error);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(error.toStdString(), QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden.\n"
                                                "Die Datei ist zu groß für den Datenträger.")
                                     .arg(QDir::toNativeSeparators(path))
                                     .toStdString());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(',').toStdString(), "liste.csv");
}

struct TFailureCase {
  const char* Name;
  const char* RelativePath;  // inside a fresh temporary folder
  bool TargetIsFolder;
};

class ExportFileFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(ExportFileFailure, ReportsTheFileInGermanAndLeavesWhatWasThere) {
  QTemporaryDir dir;
  const QString path = dir.filePath(GetParam().RelativePath);
  if (GetParam().TargetIsFolder) {
    // A non-empty folder at the target path cannot be replaced by a file; the check below requires
    // its content to survive.
    ASSERT_TRUE(QDir().mkpath(path + "/inhalt"));
  }
  QString error;
  EXPECT_FALSE(WriteExportFile(path, QStringLiteral("neu"), &error));
  EXPECT_NE(error.indexOf(QStringLiteral("konnte nicht gespeichert werden")), -1) << error.toStdString();
  EXPECT_NE(error.indexOf(QDir::toNativeSeparators(path)), -1) << error.toStdString();
  if (GetParam().TargetIsFolder) {
    EXPECT_TRUE(QDir(path + "/inhalt").exists());
  }
  // entryList with QDir::Files skips the target folder itself, so an empty list means nothing else
  // was written.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());  // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(ExportFile, ExportFileFailure,
                         testing::Values(TFailureCase{"MissingFolder", "fehlt/liste.csv", false},
                                         TFailureCase{"TargetIsAFolder", "liste.csv", true}),
                         [](const testing::TestParamInfo<TFailureCase>& info) { return std::string(info.param.Name); });

struct TExtensionCase {
  const char* Name;
  const char* Typed;
  const char* Saved;
};

class SaveDialogExtension : public testing::TestWithParam<TExtensionCase> {};

// Only a last path component without a dot gets ".csv". A dot in a folder name, as in
// "/tmp/a.b/liste", does not count as an extension.
TEST_P(SaveDialogExtension, AddsCsvOnlyToANameWithoutExtension) {
  EXPECT_EQ(WithDefaultExtension(QString::fromUtf8(GetParam().Typed)).toStdString(), GetParam().Saved);
}

INSTANTIATE_TEST_SUITE_P(ExportFile, SaveDialogExtension,
                         testing::Values(TExtensionCase{"NoExtension", "/tmp/liste", "/tmp/liste.csv"},
                                         TExtensionCase{"Txt", "/tmp/liste.txt", "/tmp/liste.txt"},
                                         TExtensionCase{"Csv", "/tmp/liste.csv", "/tmp/liste.csv"},
                                         TExtensionCase{"DotInFolderOnly", "/tmp/a.b/liste", "/tmp/a.b/liste.csv"}),
                         [](const testing::TestParamInfo<TExtensionCase>& info) { return std::string(info.param.Name); });

}  // namespace
