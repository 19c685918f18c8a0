// The running marker: owner-only, held with a shared lock that outside tools can test, in a
// runtime folder that is set up quietly when the session has none.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "app/main/instance_lock.h"

namespace {

QStringList& QtMessages() {
  static QStringList messages;
  return messages;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& text) { QtMessages() << text; }

int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST(InstanceLock, IsHeldSharedInAnOwnerOnlyRuntimeFolderMadeQuietly) {
  QTemporaryDir temp;
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray oldTemp = qgetenv("TMPDIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  QtMessages().clear();
  const QtMessageHandler previous = qInstallMessageHandler(Record);

  const QString path = CreateInstanceLockFile(QStringLiteral("VireloLockTest"));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);

  qInstallMessageHandler(previous);
  const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", oldRuntime);
  if (oldRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
  qputenv("TMPDIR", oldTemp);
  if (oldTemp.isEmpty()) qunsetenv("TMPDIR");

  ASSERT_FALSE(path.isEmpty());
  EXPECT_TRUE(QtMessages().isEmpty()) << QtMessages().join('\n').toStdString();
  EXPECT_TRUE(folder.startsWith(QFile::encodeName(temp.path()) + "/runtime-")) << folder.toStdString();
  EXPECT_EQ(runtime, QFile::decodeName(folder));
  EXPECT_EQ(path, runtime + "/VireloLockTest.lock");
  EXPECT_EQ(Mode(runtime), 0700);
  EXPECT_EQ(Mode(path), 0600);

  // An outside tool: an exclusive attempt fails while the program runs; a second copy's shared
  // lock is granted.
  const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), -1);
  EXPECT_EQ(errno, EWOULDBLOCK);
  EXPECT_EQ(::flock(probe, LOCK_SH | LOCK_NB), 0);
  ::close(probe);
}

}  // namespace
