// Profile (INI) files: sections "[Name]" followed by "key=value" lines, kept as UTF-8 text.
//
// TIniFile never holds the file in memory between calls: every read parses the file again and
// every write reads, changes one key and replaces the whole file atomically (temporary file in the
// same folder, fsync, rename), so a crash leaves either the old or the new file, never half of one.
// Lines it does not understand (comments, blank lines, text before the first section) survive
// every rewrite unchanged.
//
// Reading follows the classic profile functions:
//   - section and key names are compared ASCII case-insensitively;
//   - names and values are trimmed of leading and trailing blanks;
//   - one pair of double or single quotes enclosing the whole value is removed;
//   - at most MaxValueLength bytes of the value come back (cut back to a whole UTF-8 character);
//   - byte sequences that are not valid UTF-8 come back as U+FFFD;
//   - a missing file, section or key gives the default; an empty value "key=" gives "".
// When a section occurs more than once, its occurrences count as one section; the first line
// with a key wins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A write that could not be completed; the file is left as it was.
class EIniFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIniFile {
 public:
  static constexpr size_t MaxValueLength = 2047;

  explicit TIniFile(std::string fileName);
  virtual ~TIniFile() = default;

  const std::string& FileName() const { return FFileName; }

  // Every other reader and writer goes through these two.
  virtual std::string ReadString(std::string_view section, std::string_view ident,
                                 std::string_view def) const;
  // Line breaks (CR, LF) and NUL characters in `value` are each replaced by a blank, so a value
  // can never break out of its line. Throws EIniFileException (invalid name, file not writable).
  virtual void WriteString(std::string_view section, std::string_view ident,
                           std::string_view value);

  // Decimal, or hexadecimal after "0x"/"0X" (up to 8 digits, read as 32-bit two's complement);
  // anything else, and numbers outside 32 bits, give the default.
  int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t def) const;
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  // Stored as "1" or "0"; reads as true when the value is an integer other than 0.
  bool ReadBool(std::string_view section, std::string_view ident, bool def) const;
  void WriteBool(std::string_view section, std::string_view ident, bool value);
  // Stored with a full stop and the shortest form that reads back the same number.
  double ReadFloat(std::string_view section, std::string_view ident, double def) const;
  void WriteFloat(std::string_view section, std::string_view ident, double value);

  // True when the section holds at least one key.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view ident) const;
  // Key names of the section in file order, each once.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Section names in file order, each once.
  std::vector<std::string> ReadSections() const;

  // Removes every occurrence of the section with all its lines. A missing section is no error.
  void EraseSection(std::string_view section);
  // Removes the key from the section. A missing key is no error.
  void DeleteKey(std::string_view section, std::string_view ident);

 private:
  std::string FFileName;
};

}  // namespace platform
