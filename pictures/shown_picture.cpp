/*
 * Turns downloaded bytes into a small JPEG or PNG. The size declared in the header is checked,
 * then the picture is decoded straight at the scaled size and encoded anew.
 */
#include "pictures/shown_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {

std::nullopt_t Refused(QString* problem, const QString& reason) {
  if (problem) *problem = reason;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ShownPicture(const QByteArray& downloaded, QString* problem) {
  QBuffer source;
  source.setData(downloaded);
  source.open(QIODevice::ReadOnly);
  QImageReader reader(&source);
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.isEmpty()) return Refused(problem, QStringLiteral("not a readable picture"));
  if (declared.width() > kLargestPictureSide || declared.height() > kLargestPictureSide)
    return Refused(problem, QStringLiteral("declares %1x%2 pixels").arg(declared.width()).arg(declared.height()));
  const QSize box(kShownPictureSide, kShownPictureSide);
  // Fits the box without ever enlarging or reaching zero: 800x600 becomes 80x60, 40x30 stays, and
  // 4000x20 scales to 80x0, which is raised to 80x1.
  reader.setScaledSize(declared.scaled(box, Qt::KeepAspectRatio).boundedTo(declared).expandedTo(QSize(1, 1)));
  const QImage picture = reader.read();
  if (picture.isNull()) return Refused(problem, reader.errorString());
  QByteArray shown;
  QBuffer target(&shown);
  target.open(QIODevice::WriteOnly);
  // A picture with an alpha channel skips JPEG and goes to PNG.
  const bool jpeg = !picture.hasAlphaChannel() && picture.save(&target, "JPG", 90);
  if (!jpeg) {
    // A failed JPEG save may have written part of the buffer, so it is emptied and rewound before
    // the PNG.
    shown.clear();
    target.seek(0);
    if (!picture.save(&target, "PNG")) return Refused(problem, QStringLiteral("cannot be stored"));
  }
  return std::string(shown.constData(), static_cast<size_t>(shown.size()));
}
