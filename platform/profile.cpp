#include "profile.h"

#include "platform/ini_write_error.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>

namespace platform {

namespace {

// ---- text helpers ----------------------------------------------------------------------------

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

void AddUnique(std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names)
    if (SameName(n, name)) return;
  names.emplace_back(name);
}

// ---- UTF-8 -----------------------------------------------------------------------------------

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of a sequence by its lead byte, with the range its second byte must lie in (which
// excludes overlong forms, surrogates and code points above U+10FFFF).
struct LeadByte {
  size_t length;
  unsigned char lo, hi;
};

std::optional<LeadByte> MultiByteLead(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return LeadByte{2, 0x80, 0xBF};
  if (c == 0xE0) return LeadByte{3, 0xA0, 0xBF};
  if (c == 0xED) return LeadByte{3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return LeadByte{3, 0x80, 0xBF};
  if (c == 0xF0) return LeadByte{4, 0x90, 0xBF};
  if (c == 0xF4) return LeadByte{4, 0x80, 0x8F};
  if (c >= 0xF1 && c <= 0xF3) return LeadByte{4, 0x80, 0xBF};
  return std::nullopt;
}

// Length of the valid UTF-8 sequence at the start of s; 0 when it is not valid, in which case
// `subpart` receives how many bytes (at least 1) form the invalid piece to replace.
size_t ValidSequenceLength(std::string_view s, size_t& subpart) {
  subpart = 1;
  const auto first = static_cast<unsigned char>(s[0]);
  if (first < 0x80) return 1;
  const std::optional<LeadByte> lead = MultiByteLead(first);
  if (!lead) return 0;
  for (size_t i = 1; i < lead->length; ++i) {
    if (i >= s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    const bool ok = i == 1 ? (c >= lead->lo && c <= lead->hi) : IsContinuation(c);
    if (!ok) return 0;
    subpart = i + 1;
  }
  return lead->length;
}

// Invalid byte sequences become U+FFFD, one per maximal invalid piece.
std::string SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    size_t subpart;
    const size_t n = ValidSequenceLength(s, subpart);
    if (n) out.append(s.substr(0, n));
    else out.append("\xEF\xBF\xBD");
    s.remove_prefix(n ? n : subpart);
  }
  return out;
}

// At most `limit` bytes, not cutting a character in two.
std::string_view LimitLength(std::string_view s, size_t limit) {
  if (s.size() <= limit) return s;
  size_t cut = limit;
  for (int back = 0; back < 3 && cut > 0 && IsContinuation(static_cast<unsigned char>(s[cut]));
       ++back)
    --cut;
  if (IsContinuation(static_cast<unsigned char>(s[cut]))) cut = limit;  // no character there
  return s.substr(0, cut);
}

// One pair of equal quotes, double or single, enclosing the whole value is dropped.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    return s.substr(1, s.size() - 2);
  return s;
}

std::string ValueAsRead(std::string_view stored) {
  return SanitizeUtf8(LimitLength(Unquote(stored), TIniFile::MaxValueLength));
}

// ---- numbers ---------------------------------------------------------------------------------

template <typename T>
std::optional<T> ParseWhole(std::string_view s, int base = 10) {
  T value{};
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value, base);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string_view DropPlusSign(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

std::optional<int32_t> ParseInteger(std::string_view s) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    const std::string_view digits = s.substr(2);
    if (digits.size() > 8) return std::nullopt;
    const auto hex = ParseWhole<uint32_t>(digits, 16);
    if (!hex) return std::nullopt;
    return static_cast<int32_t>(*hex);
  }
  return ParseWhole<int32_t>(DropPlusSign(s));
}

std::optional<double> ParseFloat(std::string_view s) {
  s = DropPlusSign(s);
  double value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
  return value;
}

std::string FormatFloat(double value) {
  char buf[64];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// ---- the file as lines -----------------------------------------------------------------------

enum class LineKind { Other, Section, Key };

struct IniLine {
  std::string text;   // the line as it stands in the file, without its line break
  LineKind kind = LineKind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed, quotes still on
};

struct IniText {
  std::vector<IniLine> lines;
  std::string eol = "\n";
  bool bom = false;
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

IniLine ClassifyLine(std::string text) {
  IniLine line;
  const std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    const size_t close = t.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      line.kind = LineKind::Section;
      line.name = Trim(t.substr(1, close - 1));
    }
  } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
    const size_t eq = t.find('=');
    if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
      line.kind = LineKind::Key;
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
  }
  line.text = std::move(text);
  return line;
}

IniText Parse(std::string_view content) {
  IniText ini;
  if (content.starts_with(kBom)) {
    ini.bom = true;
    content.remove_prefix(kBom.size());
  }
  bool first = true;
  while (!content.empty()) {
    const size_t nl = content.find('\n');
    std::string_view raw = content.substr(0, nl);
    content.remove_prefix(nl == std::string_view::npos ? content.size() : nl + 1);
    const bool cr = raw.ends_with('\r');
    if (cr) raw.remove_suffix(1);
    if (first && cr) ini.eol = "\r\n";
    first = false;
    ini.lines.push_back(ClassifyLine(std::string(raw)));
  }
  return ini;
}

std::string Render(const IniText& ini) {
  std::string out;
  if (ini.bom) out.append(kBom);
  for (const IniLine& line : ini.lines) {
    out.append(line.text);
    out.append(ini.eol);
  }
  return out;
}

// Indexes of the header lines of every occurrence of the section.
std::vector<size_t> SectionHeaders(const IniText& ini, std::string_view section) {
  std::vector<size_t> headers;
  for (size_t i = 0; i < ini.lines.size(); ++i)
    if (ini.lines[i].kind == LineKind::Section && SameName(ini.lines[i].name, section))
      headers.push_back(i);
  return headers;
}

// One past the last line of the section whose header is at `header`.
size_t SectionEnd(const IniText& ini, size_t header) {
  size_t i = header + 1;
  while (i < ini.lines.size() && ini.lines[i].kind != LineKind::Section) ++i;
  return i;
}

// Indexes of the key lines of the section, all occurrences, in file order.
std::vector<size_t> KeyLines(const IniText& ini, std::string_view section) {
  std::vector<size_t> keys;
  for (size_t header : SectionHeaders(ini, section))
    for (size_t i = header + 1, end = SectionEnd(ini, header); i < end; ++i)
      if (ini.lines[i].kind == LineKind::Key) keys.push_back(i);
  return keys;
}

const IniLine* FindKey(const IniText& ini, std::string_view section, std::string_view ident) {
  for (size_t i : KeyLines(ini, section))
    if (SameName(ini.lines[i].name, ident)) return &ini.lines[i];
  return nullptr;
}

// ---- changes ---------------------------------------------------------------------------------

IniLine KeyLine(std::string_view ident, std::string_view value) {
  std::string text(ident);
  text += '=';
  text += value;
  return ClassifyLine(std::move(text));
}

void AppendSection(IniText& ini, std::string_view section, IniLine keyLine) {
  if (!ini.lines.empty() && !Trim(ini.lines.back().text).empty())
    ini.lines.push_back(ClassifyLine({}));
  ini.lines.push_back(ClassifyLine("[" + std::string(section) + "]"));
  ini.lines.push_back(std::move(keyLine));
}

// A new key goes after the last key line of the section's first occurrence.
void InsertKey(IniText& ini, size_t header, IniLine keyLine) {
  size_t at = header + 1;
  for (size_t i = header + 1, end = SectionEnd(ini, header); i < end; ++i)
    if (ini.lines[i].kind == LineKind::Key) at = i + 1;
  ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(keyLine));
}

bool SetValue(IniText& ini, std::string_view section, std::string_view ident,
              std::string_view value) {
  for (size_t i : KeyLines(ini, section)) {
    IniLine& line = ini.lines[i];
    if (!SameName(line.name, ident)) continue;
    IniLine changed = KeyLine(line.name, value);
    if (changed.text == line.text) return false;
    line = std::move(changed);
    return true;
  }
  const std::vector<size_t> headers = SectionHeaders(ini, section);
  if (headers.empty()) AppendSection(ini, section, KeyLine(ident, value));
  else InsertKey(ini, headers.front(), KeyLine(ident, value));
  return true;
}

bool RemoveKey(IniText& ini, std::string_view section, std::string_view ident) {
  const std::vector<size_t> keys = KeyLines(ini, section);
  bool removed = false;
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (!SameName(ini.lines[*it].name, ident)) continue;
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*it));
    removed = true;
  }
  return removed;
}

bool RemoveSection(IniText& ini, std::string_view section) {
  const std::vector<size_t> headers = SectionHeaders(ini, section);
  for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
    const auto first = ini.lines.begin() + static_cast<std::ptrdiff_t>(*it);
    ini.lines.erase(first, ini.lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(ini, *it)));
  }
  return !headers.empty();
}

// ---- names and values written ----------------------------------------------------------------

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckSectionName(std::string_view section) {
  if (HasLineBreakOrNul(section))
    throw EIniFileException("Invalid section name: contains a line break");
}

// A key name must read back as the same key: not empty, no '=', no line break, and not starting
// like a section or a comment line.
void CheckKeyName(std::string_view ident) {
  const std::string_view t = Trim(ident);
  if (t.empty() || HasLineBreakOrNul(t) || t.find('=') != std::string_view::npos ||
      t.front() == '[' || t.front() == ';' || t.front() == '#')
    throw EIniFileException("Invalid key name: " + std::string(t));
}

std::string SingleLine(std::string_view value) {
  std::string s(value);
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return s;
}

// ---- file access -----------------------------------------------------------------------------

// The whole file, or nullopt with errno set.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string content;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return std::nullopt;
    }
    content.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

// For reading: anything that cannot be read counts as an empty file.
IniText LoadForReading(const std::string& path) {
  const std::optional<std::string> content = ReadWholeFile(path);
  return content ? Parse(*content) : IniText{};
}

[[noreturn]] void ThrowWriteError(const std::string& path, int err) {
  throw EIniFileWriteError("Unable to write to " + path + ": " + std::strerror(err), err);
}

// For changing: only a missing file counts as empty; a file that exists but cannot be read must
// not be replaced by one that lost its contents.
IniText LoadForChange(const std::string& path) {
  const std::optional<std::string> content = ReadWholeFile(path);
  if (content) return Parse(*content);
  if (errno != ENOENT) ThrowWriteError(path, errno);
  return IniText{};
}

// A symbolic link is followed so that the file it points to is replaced, not the link.
std::string ReplacementTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a failure here leaves a complete file either way.
void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The new contents go to a temporary file beside the target (readable by the owner only: the
// file may hold credentials), are flushed to disk and then renamed over the target.
void ReplaceFile(const std::string& path, const std::string& content) {
  const std::string target = ReplacementTarget(path);
  std::string temp = target + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) ThrowWriteError(path, errno);
  bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    ThrowWriteError(path, err);
  }
  SyncFolder(target);
}

// Read-change-write of one file is serialised within the process, so that two writers on
// different threads cannot lose each other's keys.
std::mutex& ChangeLock() {
  static std::mutex lock;
  return lock;
}

template <typename Change>
void ChangeFile(const std::string& path, Change change) {
  std::lock_guard guard(ChangeLock());
  IniText ini = LoadForChange(path);
  if (change(ini)) ReplaceFile(path, Render(ini));
}

}  // namespace

// ---- TIniFile --------------------------------------------------------------------------------

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view def) const {
  const IniText ini = LoadForReading(FFileName);
  const IniLine* line = FindKey(ini, Trim(section), Trim(ident));
  return line ? ValueAsRead(line->value) : std::string(def);
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
  section = Trim(section);
  ident = Trim(ident);
  CheckSectionName(section);
  CheckKeyName(ident);
  const std::string line = SingleLine(value);
  ChangeFile(FFileName, [&](IniText& ini) { return SetValue(ini, section, ident, line); });
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                              int32_t def) const {
  return ParseInteger(ReadString(section, ident, {})).value_or(def);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool def) const {
  return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

double TIniFile::ReadFloat(std::string_view section, std::string_view ident, double def) const {
  return ParseFloat(ReadString(section, ident, {})).value_or(def);
}

void TIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
  WriteString(section, ident, FormatFloat(value));
}

bool TIniFile::SectionExists(std::string_view section) const {
  return !KeyLines(LoadForReading(FFileName), Trim(section)).empty();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return FindKey(LoadForReading(FFileName), Trim(section), Trim(ident)) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  const IniText ini = LoadForReading(FFileName);
  std::vector<std::string> names;
  for (size_t i : KeyLines(ini, Trim(section))) AddUnique(names, ini.lines[i].name);
  return names;
}

std::vector<std::string> TIniFile::ReadSections() const {
  const IniText ini = LoadForReading(FFileName);
  std::vector<std::string> names;
  for (const IniLine& line : ini.lines)
    if (line.kind == LineKind::Section) AddUnique(names, line.name);
  return names;
}

void TIniFile::EraseSection(std::string_view section) {
  section = Trim(section);
  ChangeFile(FFileName, [&](IniText& ini) { return RemoveSection(ini, section); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  section = Trim(section);
  ident = Trim(ident);
  ChangeFile(FFileName, [&](IniText& ini) { return RemoveKey(ini, section, ident); });
}

}  // namespace platform
