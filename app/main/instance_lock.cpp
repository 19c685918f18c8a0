/*
 * Makes sure a per-user runtime folder exists, then holds a shared flock on a lock file in it for
 * the rest of the run. CreateInstanceLockFile calls PrepareRuntimeFolder again, so it finds the
 * folder whether or not main has set the variable.
 */
#include "app/main/instance_lock.h"

#include <fcntl.h>
#include <cerrno>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

QString UserName() {
  const passwd* pw = ::getpwuid(::geteuid());
  // Without a passwd entry the numeric uid names the folder.
  return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

// A folder of ours with mode 0700; an existing one owned by someone else is not used.
bool OwnerOnlyFolder(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // EEXIST passes here; the lstat check below decides whether the existing entry may be used.
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  // lstat does not follow links, so a symlink fails S_ISDIR and is refused, as is a folder of
  // another owner.
  if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return (st.st_mode & 0777) == 0700 || ::chmod(name.constData(), 0700) == 0;
}

}  // namespace

QString PrepareRuntimeFolder() {
  const QString set = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!set.isEmpty()) return set;
  const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + UserName();
  if (!OwnerOnlyFolder(folder)) return {};
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
  return folder;
}

QString CreateInstanceLockFile(const QString& applicationTitle) {
  const QString folder = PrepareRuntimeFolder();
  if (folder.isEmpty()) return {};
  const QString path = folder + QLatin1Char('/') + applicationTitle + QStringLiteral(".lock");
  // Held for the whole run; the process's end closes the descriptor and so ends the lock.
  static QHash<QString, int> held;
  // A repeated call for the same title returns the path without opening a second descriptor.
  if (held.contains(path)) return path;
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return {};
  ::fchmod(fd, 0600);
  // LOCK_NB fails at once instead of waiting while a tool holds the exclusive lock; the descriptor
  // is then closed and the path is not returned.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd);
    return {};
  }
  held.insert(path, fd);
  return path;
}
