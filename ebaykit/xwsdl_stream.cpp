// Binary content and its base64 text form (RFC 4648, standard alphabet with padding).
#include <algorithm>
#include <array>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

#include "ebaykit/xwsdl_values.h"

namespace {

// A character's index in this alphabet is its 6-bit value.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The markers are negative, so they never clash with the sextet values 0 to 63.
constexpr int kNotBase64 = -1;
constexpr int kSkipped = -2;
constexpr int kPadding = -3;

// Every byte starts out foreign. Alphabet characters then map to their index, blanks and line
// breaks are skipped, and '=' marks padding.
constexpr std::array<int, 256> MakeDecodeTable() {
  std::array<int, 256> table{};
  for (int& v : table) v = kNotBase64;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = i;
  for (unsigned char c : {' ', '\t', '\r', '\n'}) table[c] = kSkipped;
  table['='] = kPadding;
  return table;
}
constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();

[[noreturn]] void RaiseBadBase64(const char* why) {
  throw EConvertError(std::string("Invalid base64 text: ") + why);
}

// The four characters of up to three bytes, padded with "=".
void AppendQuantum(std::string& out, const unsigned char* bytes, size_t count) {
  // Up to three bytes are packed big-endian into 24 bits, with missing bytes taken as zero. For
  // example, "Ma" gives 0x4D6100, which splits into sextets 19, 22 and 4, giving "TWE=".
  const uint32_t bits = (uint32_t{bytes[0]} << 16) | (count > 1 ? uint32_t{bytes[1]} << 8 : 0) |
                        (count > 2 ? uint32_t{bytes[2]} : 0);
  out += kBase64Alphabet[(bits >> 18) & 63];
  out += kBase64Alphabet[(bits >> 12) & 63];
  // One byte fills only two characters; two bytes fill three.
  out += count > 1 ? kBase64Alphabet[(bits >> 6) & 63] : '=';
  out += count > 2 ? kBase64Alphabet[bits & 63] : '=';
}

std::string BreakIntoLines(const std::string& text, size_t lineLength) {
  // When lineLength is 0, or the text is no longer than one line, the text is returned unchanged.
  if (lineLength == 0 || text.size() <= lineLength) return text;
  std::string out;
  out.reserve(text.size() + text.size() / lineLength * 2);
  // Lines are joined with CR LF and there is no trailing break. For example, 130 characters at 64
  // become lines of 64, 64 and 2.
  for (size_t at = 0; at < text.size(); at += lineLength) {
    if (at > 0) out += "\r\n";
    out.append(text, at, lineLength);
  }
  return out;
}

// The 6-bit values of the text without blanks and line breaks, the padding checked and removed.
std::string SextetsOf(std::string_view text) {
  std::string sextets;
  size_t padding = 0;
  for (char c : text) {
    const int v = kDecodeTable[static_cast<unsigned char>(c)];
    if (v == kSkipped) continue;
    if (v == kNotBase64) RaiseBadBase64("foreign character");
    if (v == kPadding) {
      ++padding;
      continue;
    }
    // Padding may be followed by blanks but not by data. Padding is not required either: "TWE"
    // decodes like "TWE=".
    if (padding > 0) RaiseBadBase64("data after padding");
    sextets += static_cast<char>(v);
  }
  // A group with a single sextet carries fewer than 8 bits and so cannot hold a byte.
  if (padding > 2 || sextets.size() % 4 == 1) RaiseBadBase64("incomplete group");
  return sextets;
}

// Up to `size` bytes from the stream's position, read in portions so that a wrong size does not
// claim memory the stream cannot fill.
std::string ReadBytes(std::istream& stream, int64_t size) {
  // The loop stops when `size` bytes have arrived or a read comes up short. The result may
  // therefore be shorter than `size`, and the caller checks for that.
  constexpr int64_t kPortion = 1 << 16;
  std::string bytes;
  while (static_cast<int64_t>(bytes.size()) < size && stream) {
    const size_t have = bytes.size();
    const int64_t want = std::min(kPortion, size - static_cast<int64_t>(have));
    bytes.resize(have + static_cast<size_t>(want));
    stream.read(bytes.data() + have, want);
    // gcount trims off the part of the portion that the stream could not fill.
    bytes.resize(have + static_cast<size_t>(stream.gcount()));
  }
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Base64

std::string XenoBase64Encode(std::string_view bytes, size_t lineLength) {
  std::string text;
  // Four characters are reserved for each started group of three bytes; for example, 5 bytes
  // reserve 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0; at < bytes.size(); at += 3)
    AppendQuantum(text, data + at, std::min<size_t>(3, bytes.size() - at));
  return BreakIntoLines(text, lineLength);
}

std::string XenoBase64Decode(std::string_view text) {
  const std::string sextets = SextetsOf(text);
  std::string bytes;
  bytes.reserve(sextets.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int bitCount = 0;
  // Each sextet adds 6 bits, and a byte is emitted whenever 8 are pending. Leftover bits under 8
  // are dropped, so 3 sextets (18 bits) give 2 bytes. Older bits shift out of the top, and the
  // mask keeps only the current byte.
  for (char s : sextets) {
    bits = (bits << 6) | static_cast<uint32_t>(s);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes += static_cast<char>((bits >> bitCount) & 0xFF);
    }
  }
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Binary content

void TXWSDLStream::Clear() {
  // Clear keeps MimeType; Reset also empties it.
  TXWSDLType::Clear();
  FContent.clear();
  FileName.clear();
}

void TXWSDLStream::Reset() {
  TXWSDLType::Reset();
  FContent.clear();
  FileName.clear();
  MimeType.clear();
}

void TXWSDLBase64Binary::Reset() {
  TXWSDLStream::Reset();
  // Reset puts Encode back to true.
  Encode = true;
}

std::string TXWSDLStream::W3CStringValue() const {
  // The content is returned raw, not as base64. Empty content counts as null and raises.
  if (IsNull()) RaiseNull();
  return FContent;
}

// Invalid base64 raises and leaves the content as it was.
void TXWSDLStream::SetW3CStringValue(std::string_view text) { FContent = XenoBase64Decode(text); }

void TXWSDLStream::LoadFromString(std::string_view content) { FContent.assign(content); }

void TXWSDLStream::LoadBinaryFromStream(std::istream& stream, int64_t size) {
  // The position is kept so it can be restored later; it is -1 when the stream cannot tell it.
  const std::istream::pos_type start = stream.tellg();
  std::string bytes;
  bool complete = false;
  if (size <= 0) {
    // If the stream cannot seek to 0, nothing is read and the fail state makes the load
    // incomplete.
    if (stream.seekg(0))
      bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    complete = !stream.fail() && !stream.bad();
  } else {
    bytes = ReadBytes(stream, size);
    // A sized read is complete only when exactly `size` bytes arrived.
    complete = static_cast<int64_t>(bytes.size()) == size && !stream.bad();
  }
  // Reading to the end sets eof and fail. Clearing them lets the seek back work, and it leaves the
  // caller's stream usable even when this call throws.
  stream.clear();
  if (start != std::istream::pos_type(-1)) stream.seekg(start);
  if (!complete)
    throw EXWSDLError(size > 0 ? "The stream holds fewer than " + std::to_string(size) + " bytes to read"
                               : std::string("Could not read the stream from its start"));
  // The content is replaced only on success. FileName is emptied because the bytes no longer come
  // from a file.
  FContent = std::move(bytes);
  FileName.clear();
}

void TXWSDLStream::SaveBinaryToStream(std::ostream& stream, int64_t size) const {
  // A size of 0 or less writes the whole content. A size beyond the content raises; for example,
  // 10 bytes of a 4-byte content.
  if (size > static_cast<int64_t>(FContent.size()))
    throw EXWSDLError("Cannot save " + std::to_string(size) + " bytes of a content of " +
                      std::to_string(FContent.size()) + " bytes");
  const std::streamsize count = size <= 0 ? static_cast<std::streamsize>(FContent.size()) : size;
  stream.write(FContent.data(), count);
  if (!stream) throw EXWSDLError("Could not write the content to the stream");
}

void TXWSDLStream::LoadBinaryFromFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EXWSDLError("Cannot open file \"" + fileName + "\" for reading");
  LoadBinaryFromStream(file);
  // FileName is set after the load because LoadBinaryFromStream empties it.
  FileName = fileName;
}

void TXWSDLStream::SaveBinaryToFile(const std::string& fileName) const {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EXWSDLError("Cannot create file \"" + fileName + "\"");
  SaveBinaryToStream(file);
  // close() flushes the file, so checking after it catches write errors that the flush reports.
  file.close();
  if (!file) throw EXWSDLError("Cannot write file \"" + fileName + "\"");
}

// ---------------------------------------------------------------------------------------------
// Base64 content

std::string TXWSDLBase64Binary::W3CStringValue() const {
  if (IsNull()) RaiseNull();
  // With Encode false, the raw content is returned just as in the base class.
  return Encode ? XenoBase64Encode(FContent, 64) : FContent;
}
