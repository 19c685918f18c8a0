/*
 * Serializes the category table into a little-endian byte image and reads it back under strict
 * checks. Serialize writes the marker, the format version, the five field definitions from
 * kFields, the row count, each row as length-prefixed texts plus a 16-bit level, and finally a
 * CRC-32 of everything before it. LoadCategoriesBin checks the header against kFields, then the
 * checksum, then parses rows into a separate table that replaces the caller's only on success.
 * SaveCategoriesBin writes the image to a uniquely named temporary file and renames it over the
 * target.
 */
#include "data/categories_bin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace {

constexpr char kMarker[8] = {'V', 'I', 'R', 'E', 'L', 'O', 'C', 'B'};
constexpr uint16_t kVersion = 1;
enum FieldKind : uint8_t { kText = 1, kSmallInt = 2 };

struct FieldDef {
  const char* Name;
  FieldKind Kind;
  uint16_t Size;
};
// This list is written into every header and must match exactly on reading, so changing a name,
// kind or size makes existing files fail with "unexpected field definitions". Sizes count
// characters, which ReadRow allows four bytes each.
constexpr FieldDef kFields[] = {
    {"CategoryId", kText, 10}, {"ParentId", kText, 10}, {"Name", kText, 30},
    {"LeafCategory", kText, 1}, {"CategoryLevel", kSmallInt, 2},
};

// -- writing ---------------------------------------------------------------------------------
void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
// Least significant byte first on any host: 0x1234 becomes the bytes 0x34, 0x12.
void PutU16(std::string& out, uint16_t v) {
  PutU8(out, static_cast<uint8_t>(v));
  PutU8(out, static_cast<uint8_t>(v >> 8));
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}
void PutText(std::string& out, const std::string& text) {
  PutU16(out, static_cast<uint16_t>(text.size()));
  out += text;
}

// An empty table yields 87 bytes: 8 marker, 2 version, 2 field count, 67 for the five definitions
// (4 bytes each plus 47 name bytes), 4 row count and 4 checksum. A row with id "5", parent "5",
// name "Auto" and leaf "Y" adds 17 bytes.
std::string Serialize(const TCategoryTable& table) {
  std::string out(kMarker, sizeof kMarker);
  PutU16(out, kVersion);
  PutU16(out, static_cast<uint16_t>(std::size(kFields)));
  for (const FieldDef& f : kFields) {
    PutU8(out, static_cast<uint8_t>(std::strlen(f.Name)));
    out += f.Name;
    PutU8(out, f.Kind);
    PutU16(out, f.Size);
  }
  PutU32(out, static_cast<uint32_t>(table.Count()));
  for (const TCategoryRow& row : table.Rows()) {
    PutText(out, row.CategoryId);
    PutText(out, row.ParentId);
    PutText(out, row.Name);
    PutText(out, row.LeafCategory);
    PutU16(out, static_cast<uint16_t>(row.CategoryLevel));
  }
  // The checksum covers header and rows, and is appended last so the reader finds it in the final
  // four bytes.
  PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()))));
  return out;
}

// -- reading ---------------------------------------------------------------------------------
class Reader {
 public:
  explicit Reader(const std::string& bytes) : FBytes(bytes) {}
  bool U8(uint8_t& v) {
    if (FPos + 1 > FBytes.size()) return false;
    v = static_cast<uint8_t>(FBytes[FPos++]);
    return true;
  }
  bool U16(uint16_t& v) {
    uint8_t lo, hi;
    if (!U8(lo) || !U8(hi)) return false;
    v = static_cast<uint16_t>(lo | (hi << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    uint16_t lo, hi;
    if (!U16(lo) || !U16(hi)) return false;
    v = lo | (static_cast<uint32_t>(hi) << 16);
    return true;
  }
  bool Bytes(size_t n, std::string& out) {
    if (FPos + n > FBytes.size()) return false;
    out.assign(FBytes, FPos, n);
    FPos += n;
    return true;
  }
  // The length is checked against maxBytes before any bytes are copied: for CategoryId maxBytes is
  // 40, so a stored length of 41 fails even when the bytes are present.
  bool Text(std::string& out, size_t maxBytes) {
    uint16_t len;
    return U16(len) && len <= maxBytes && Bytes(len, out);
  }

 private:
  const std::string& FBytes;
  size_t FPos = 0;
};

bool Fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

// A file whose definitions differ in count, order, name, kind or size is refused as a whole.
bool ReadHeader(Reader& r, std::string& error) {
  std::string marker;
  uint16_t version, fields;
  if (!r.Bytes(sizeof kMarker, marker) || std::memcmp(marker.data(), kMarker, sizeof kMarker) != 0)
    return Fail(error, "not a category cache file");
  if (!r.U16(version) || version != kVersion) return Fail(error, "unknown format version");
  if (!r.U16(fields) || fields != std::size(kFields)) return Fail(error, "unexpected field definitions");
  for (const FieldDef& f : kFields) {
    uint8_t nameLen, kind;
    uint16_t size;
    std::string name;
    if (!r.U8(nameLen) || !r.Bytes(nameLen, name) || !r.U8(kind) || !r.U16(size) || name != f.Name ||
        kind != f.Kind || size != f.Size)
      return Fail(error, "unexpected field definitions");
  }
  return true;
}

bool ReadRow(Reader& r, TCategoryRow& row) {
  // Texts are UTF-8: a character of the field may take up to four bytes.
  uint16_t level;
  if (!r.Text(row.CategoryId, 4 * 10) || !r.Text(row.ParentId, 4 * 10) || !r.Text(row.Name, 4 * 30) ||
      !r.Text(row.LeafCategory, 4) || !r.U16(level))
    return false;
  row.CategoryLevel = static_cast<int16_t>(level);
  return true;
}

}  // namespace

// The table is cleared first and refilled only from a fully parsed copy, so every failing path
// leaves it empty.
bool LoadCategoriesBin(const std::string& fileName, TCategoryTable& table, std::string& error) {
  table.Clear();
  std::ifstream file(fileName, std::ios::binary);
  if (!file) {
    error = "cannot open " + fileName;
    return false;
  }
  std::string bytes;
  try {
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {  // not a readable file (a folder, say)
    return Fail(error, (std::string("cannot read: ") + e.what()).c_str());
  }
  if (bytes.size() < 4) return Fail(error, "file is truncated");
  const size_t body = bytes.size() - 4;
  uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, 4);  // little-endian, as written
  const uint32_t actual = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(body)));
  Reader r(bytes);
  // The header is checked before the checksum so that a foreign file is reported as such rather
  // than as damaged.
  if (!ReadHeader(r, error)) return false;
  if (stored != actual) return Fail(error, "checksum mismatch (file damaged or truncated)");
  uint32_t rows;
  if (!r.U32(rows)) return Fail(error, "file is truncated");
  TCategoryTable loaded;
  // The count comes from the file; if it promises more rows than are present, a read runs out and
  // the load ends with "file is truncated".
  for (uint32_t i = 0; i < rows; ++i) {
    TCategoryRow row;
    if (!ReadRow(r, row)) return Fail(error, "file is truncated");
    loaded.Append(std::move(row));
  }
  table = std::move(loaded);
  return true;
}

void SaveCategoriesBin(const std::string& fileName, const TCategoryTable& table) {
  const std::string bytes = Serialize(table);
  // A name of its own for every writer, so that two programs saving at once cannot mix their
  // bytes; the temporary file never outlives a failed save.
  std::string temp = fileName + ".tmp-XXXXXX";
  // mkostemp replaces the six X in place with a unique suffix and creates the file exclusively;
  // O_CLOEXEC keeps the descriptor out of child processes.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot write " + fileName);
  size_t written = 0;
  // write may store fewer bytes than asked, so the loop resumes where it stopped; a failed or
  // empty write ends it, and the size check below turns that into a failure.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // fsync before the rename makes sure the new name never points at data still only in the cache;
  // errno is saved here because close can overwrite it.
  bool ok = written == bytes.size() && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  // rename replaces the target in one step, so a reader sees either the old file or the complete
  // new one.
  if (ok && std::rename(temp.c_str(), fileName.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + fileName);
  }
}
