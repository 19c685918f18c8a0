// A minimal PNG writer: 8-bit RGB, no interlace, zlib-compressed image data, correct CRCs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height * 3 bytes, rows from the top
};

std::string EncodePng(const RgbImage& image);

}  // namespace sandbox
