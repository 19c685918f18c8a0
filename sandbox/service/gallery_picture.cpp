/*
 * Draws a fixed gallery image for an item. The item id seeds a random generator that picks two
 * different palette colours, a pattern and a size. Each pixel is then marked as foreground or
 * background, and the image is encoded as PNG. Because the seed is derived only from the id, the
 * same id gives the same draws each time.
 */
#include "sandbox/service/gallery_picture.h"

#include <array>
#include <cstdint>

#include "sandbox/random.h"
#include "sandbox/service/png_image.h"

namespace sandbox {
namespace {

struct Rgb {
  uint8_t R, G, B;
};

constexpr std::array<Rgb, 12> kPalette = {{
    {0xE5, 0x32, 0x38}, {0x00, 0x64, 0xD2}, {0xF5, 0xAF, 0x02}, {0x86, 0xB8, 0x17},
    {0x6A, 0x1B, 0x9A}, {0x00, 0x96, 0x88}, {0xFF, 0x70, 0x43}, {0x37, 0x47, 0x4F},
    {0xF4, 0xF1, 0xE8}, {0x8D, 0x6E, 0x63}, {0xEC, 0x40, 0x7A}, {0x26, 0xC6, 0xDA},
}};

enum class Pattern { VerticalStripes, HorizontalStripes, DiagonalStripes, Checker, Disc, kCount };

struct Design {
  Rgb Background, Foreground;
  Pattern Shape;
  int Size;  // stripe width, checker square or disc radius
};

Design DesignOf(std::string_view itemId) {
  Rng rng(DeriveSeed(0, itemId));
  const size_t background = rng.Below(kPalette.size());
  // Taking the background index plus 1 plus a draw below 11, modulo 12, never lands back on the
  // background, so the two colours differ. For example, background 10 and a draw of 3 give (10 + 1
  // + 3) % 12 = 2.
  const size_t foreground = (background + 1 + rng.Below(kPalette.size() - 1)) % kPalette.size();
  const auto shape = static_cast<Pattern>(rng.Below(static_cast<uint64_t>(Pattern::kCount)));
  // The draws happen in a fixed sequence from one generator, so reordering them would change every
  // picture.
  return {kPalette[background], kPalette[foreground], shape, rng.Between(6, 20)};
}

bool IsForeground(const Design& d, int x, int y) {
  switch (d.Shape) {
    case Pattern::VerticalStripes: return (x / d.Size) % 2 == 0;
    case Pattern::HorizontalStripes: return (y / d.Size) % 2 == 0;
    case Pattern::DiagonalStripes: return ((x + y) / d.Size) % 2 == 0;
    case Pattern::Checker: return (x / d.Size + y / d.Size) % 2 == 0;
    case Pattern::Disc:
    // Disc is handled by the code after the switch. kCount is never drawn but would take the same
    // path.
    case Pattern::kCount: break;
  }
  const int dx = x - kGalleryPictureWidth / 2, dy = y - kGalleryPictureHeight / 2;
  // The disc is centred in the image, and its radius is 12 pixels more than Size, so it ranges
  // from 18 to 32 pixels for sizes 6 to 20.
  const int radius = d.Size + 12;
  return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

std::string GalleryPicture(std::string_view itemId) {
  const Design design = DesignOf(itemId);
  RgbImage image{kGalleryPictureWidth, kGalleryPictureHeight, {}};
  // Three bytes per pixel, in rows from the top, with red, then green, then blue.
  image.Pixels.reserve(static_cast<size_t>(image.Width * image.Height * 3));
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const Rgb& c = IsForeground(design, x, y) ? design.Foreground : design.Background;
      image.Pixels.insert(image.Pixels.end(), {c.R, c.G, c.B});
    }
  }
  return EncodePng(image);
}

}  // namespace sandbox
