/*
 * Shortens a path for a label. MinimizePath splits off the file name and an optional drive prefix,
 * then calls CutFirstDirectory on the folder part until the measured text fits or nothing is left
 * to cut.
 */
#include "shell/minimize_path.h"

QString CutFirstDirectory(const QString& path) {
  // Without this guard a lone "/" would come back as "/", and the loop in MinimizePath would never
  // end.
  if (path == QStringLiteral("/")) return {};
  QString rest = path;
  const bool rooted = rest.startsWith('/');
  if (rooted) rest.remove(0, 1);
  // Only the marker itself is dropped: a hidden folder such as ".config" is a folder like any other.
  if (rest.startsWith(QLatin1String(kPathEllipsis))) rest.remove(0, 4);
  const qsizetype slash = rest.indexOf('/');
  if (slash < 0) {
    rest.clear();
  } else {
    rest = QLatin1String(kPathEllipsis) + rest.mid(slash + 1);
  }
  if (rooted) rest.prepend('/');
  return rest;
}

// Only the folder part and the drive prefix are shortened. The file name after the last "/" is
// always kept, even when the result is still wider than maxWidth.
QString MinimizePath(const QString& path, const TTextWidth& textWidth, int maxWidth) {
  QString result = path;
  const qsizetype lastSlash = path.lastIndexOf('/');
  // With no slash at all, lastSlash is -1, so dir is empty and the whole path counts as the name.
  // The loop then changes nothing.
  QString dir = path.left(lastSlash + 1);
  const QString name = path.mid(lastSlash + 1);
  QString drive;
  // A prefix such as "C:" is split off and dropped only when the folder alone can no longer be
  // shortened.
  if (dir.size() > 1 && dir[1] == ':') {
    drive = dir.left(2);
    dir.remove(0, 2);
  }
  const QString rootedMarker = '/' + QLatin1String(kPathEllipsis);
  while ((!dir.isEmpty() || !drive.isEmpty()) && textWidth(result) > maxWidth) {
    // This case has to be handled here because CutFirstDirectory would turn "/.../" into "/".
    // Replacing it with the unrooted ".../" keeps to the order in the header: "/.../", then
    // ".../", then nothing.
    if (dir == rootedMarker) {
      drive.clear();
      dir = QLatin1String(kPathEllipsis);
    } else if (dir.isEmpty()) {
      drive.clear();
    } else {
      dir = CutFirstDirectory(dir);
    }
    result = drive + dir + name;
  }
  return result;
}
