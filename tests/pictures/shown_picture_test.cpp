// A downloaded picture made into the picture the grid shows: refused by its declared size before
// anything is decoded, otherwise scaled down once into a tall row's room.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "pictures/shown_picture.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray Png(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage image(width, height, format);
  image.fill(Qt::darkGreen);
  return Encoded(image, "PNG");
}

QImage Read(const std::optional<std::string>& picture) {
  return picture ? QImage::fromData(QByteArray::fromStdString(*picture)) : QImage();
}

TEST(ShownPicture, IsScaledDownIntoTheRoomOfATallRowAndNeverEnlarged) {
  struct Case {
    int Width, Height;
    QSize Shown;
  };
  const Case cases[] = {{96, 72, {80, 60}}, {300, 150, {80, 40}}, {150, 600, {20, 80}}, {40, 30, {40, 30}}, {4000, 10, {80, 1}}};
  for (const Case& c : cases) {
    const std::optional<std::string> shown = ShownPicture(Png(c.Width, c.Height));
    ASSERT_TRUE(shown) << c.Width << "x" << c.Height;
    EXPECT_EQ(Read(shown).size(), c.Shown) << c.Width << "x" << c.Height;
  }
}

TEST(ShownPicture, APictureDeclaringMoreThan4000PixelsEitherWayIsRefused) {
  // One bit per pixel compresses to a few kilobytes what decodes to 125 MB.
  QImage bomb(5600, 5600, QImage::Format_Mono);
  bomb.fill(0);
  const QByteArray bytes = Encoded(bomb, "PNG");
  ASSERT_LT(bytes.size(), 200 * 1024);
  QString problem;
  EXPECT_FALSE(ShownPicture(bytes, &problem));
  EXPECT_EQ(problem.toStdString(), "declares 5600x5600 pixels");
  EXPECT_FALSE(ShownPicture(Png(4001, 10)));
  EXPECT_FALSE(ShownPicture(Png(10, 4001)));
}

TEST(ShownPicture, DamagedBytesAreRefusedAndTransparencyStays) {
  EXPECT_FALSE(ShownPicture(QByteArray("<html>Nicht gefunden</html>")));
  EXPECT_FALSE(ShownPicture(Png(96, 72).left(40))) << "cut off after the header";
  const std::optional<std::string> clear = ShownPicture(Png(96, 72, QImage::Format_ARGB32));
  ASSERT_TRUE(clear);
  EXPECT_TRUE(Read(clear).hasAlphaChannel());
}

}  // namespace
