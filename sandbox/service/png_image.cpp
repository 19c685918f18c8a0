/*
 * Encodes an RgbImage as PNG by hand: the signature, an IHDR chunk with size and format, a single
 * IDAT chunk holding every row compressed in one zlib call, and an empty IEND. Each chunk is
 * written as length, type, data and a CRC-32 over type plus data, with all numbers big-endian.
 */
#include "sandbox/service/png_image.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace sandbox {
namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  // Most significant byte first: 300 (0x0000012C) gives the bytes 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so it starts here.
  const size_t typeStart = out.size();
  out.append(type);
  out.append(data);
  // The pointer is taken only after both appends, since appending may move the buffer.
  const auto* crcData = reinterpret_cast<const Bytef*>(out.data() + typeStart);
  AppendBigEndian(out, static_cast<uint32_t>(crc32(0, crcData, static_cast<uInt>(out.size() - typeStart))));
}

std::string HeaderChunkData(const RgbImage& image) {
  std::string data;
  AppendBigEndian(data, static_cast<uint32_t>(image.Width));
  AppendBigEndian(data, static_cast<uint32_t>(image.Height));
  data += '\x08';  // bits per channel
  data += '\x02';  // colour type RGB
  data += '\0';    // compression: deflate
  data += '\0';    // filter method 0
  data += '\0';    // no interlace
  return data;
}

// Every row starts with its filter type; 0 leaves the row as it is.
std::string CompressedRows(const RgbImage& image) {
  const size_t rowBytes = static_cast<size_t>(image.Width) * 3;
  std::string raw;
  // One filter byte plus three bytes per pixel per row: a 10 by 2 image needs (30 + 1) * 2 = 62
  // bytes.
  raw.reserve((rowBytes + 1) * static_cast<size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) {
    raw += '\0';
    // Pixels must hold at least Width * Height * 3 bytes; row y starts at y * rowBytes.
    raw.append(reinterpret_cast<const char*>(image.Pixels.data()) + y * rowBytes, rowBytes);
  }
  // compressBound is the worst-case output size; compress2 sets `size` to the bytes it actually
  // wrote, and the resize below trims to that.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string compressed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2 failed");
  compressed.resize(size);
  return compressed;
}

}  // namespace

std::string EncodePng(const RgbImage& image) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", HeaderChunkData(image));
  AppendChunk(png, "IDAT", CompressedRows(image));
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace sandbox
