/*
 * Compresses a whole buffer into a single gzip stream with one deflate call. It also checks an
 * Accept-Encoding value for a gzip entry.
 */
#include "sandbox/service/gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace sandbox {

std::string GzipCompress(std::string_view data) {
  z_stream stream{};
  constexpr int kGzipWindowBits = 15 + 16;  // a gzip header and trailer around the deflate data
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound sizes the buffer for the worst case, so a single Z_FINISH call can complete the
  // stream. The string is then cut to the bytes actually written.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // The stream is released before the result is checked, so a failed deflate still frees zlib's
  // state before the exception is thrown.
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
  while (!acceptEncoding.empty()) {
    const size_t comma = acceptEncoding.find(',');
    std::string_view item = acceptEncoding.substr(0, comma);
    // Drops any parameter such as ";q=0.5" and any surrounding spaces. The name comparison is
    // case-sensitive, and the q value is ignored.
    item = item.substr(0, item.find(';'));
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == "gzip") return true;
    acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
  }
  return false;
}

}  // namespace sandbox
