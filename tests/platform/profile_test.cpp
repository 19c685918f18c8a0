/*
 * Tests TIniFile against raw file bytes. On reading it checks quote and blank handling, a byte
 * limit, UTF-8 repair, names that ignore case, and duplicate sections. It checks integer, bool and
 * float parsing. On writing it checks that only the touched lines change, that line endings, the
 * byte order mark, comments, file mode and symbolic links are kept, that no temporary files are
 * left, and that concurrent writers keep every key. Each test works in its own fresh folder.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using platform::EIniFileException;
using platform::TIniFile;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so each test gets a new folder. The settings file itself
  // is not created, so tests can check whether TIniFile makes it.
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "virelo-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    path_ = (folder_ / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode writes CR LF and byte order mark bytes exactly as given, without going through
  // TIniFile.
  void WriteRaw(const std::string& content) const {
    std::ofstream(path_, std::ios::binary) << content;
  }
  std::string ReadRaw() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lists every name in the folder, so a stray temporary file next to settings.ini would show up.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path folder_;
  std::string path_;
};

// ---- reading a stored value ------------------------------------------------------------------

struct StoredValueCase {
  const char* line;
  // This is what ReadString returns with "<default>" as the default, so "<default>" means the line
  // was not taken as key k.
  const char* expected;
};

class ProfileStoredValueTest : public ProfileTest,
                               public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(ProfileStoredValueTest, ReadsBackAsTheProfileFunctionsDid) {
  WriteRaw(std::string("[S]\n") + GetParam().line + "\n");
  EXPECT_EQ(TIniFile(path_).ReadString("S", "k", "<default>"), GetParam().expected)
      << "line: " << GetParam().line;
}

// Outer blanks and tabs are trimmed, and then one pair of matching quotes is stripped, keeping the
// blanks inside it. Unmatched or lone quotes stay. The key ends at the first '=', is trimmed and
// matches without regard to case. A trailing CR is dropped. Invalid or cut-off UTF-8 becomes EF BF
// BD. Lines starting with ';' or lacking '=' are not keys.
INSTANTIATE_TEST_SUITE_P(
    Quirks, ProfileStoredValueTest,
    ::testing::Values(StoredValueCase{"k=  value  ", "value"},
                      StoredValueCase{"k=\tinner  blanks stay\t", "inner  blanks stay"},
                      StoredValueCase{"k=\"quoted\"", "quoted"},
                      StoredValueCase{"k='single'", "single"},
                      StoredValueCase{"k=\"\"two pairs\"\"", "\"two pairs\""},
                      StoredValueCase{"k=\" quotes keep blanks \"", " quotes keep blanks "},
                      StoredValueCase{"k=\"mixed'", "\"mixed'"},
                      StoredValueCase{"k=\"only at start", "\"only at start"},
                      StoredValueCase{"k=\"", "\""},
                      StoredValueCase{"k=\"\"", ""},
                      StoredValueCase{"k=", ""},
                      StoredValueCase{"k=a=b", "a=b"},
                      StoredValueCase{"  K  =  spaced key", "spaced key"},
                      StoredValueCase{"k=crlf\r", "crlf"},
                      StoredValueCase{"k=Grüße", "Grüße"},
                      StoredValueCase{"k=a\xFF" "b", "a\xEF\xBF\xBD" "b"},
                      StoredValueCase{"k=cut\xE2\x82", "cut\xEF\xBF\xBD"},
                      StoredValueCase{";k=commented out", "<default>"},
                      StoredValueCase{"k", "<default>"}),
    [](const auto& info) { return CaseName(info.param.line); });

// The object is built before the file exists, so values are read at call time. The quoted value is
// 2049 bytes on disk but reads back whole, so the 2047 limit applies after the quotes are removed.
TEST_F(ProfileTest, ValueIsLimitedTo2047BytesAfterQuotesAreRemoved) {
  TIniFile ini(path_);
  WriteRaw("[S]\nplain=" + std::string(3000, 'x') + "\nquoted=\"" + std::string(2047, 'q') +
           "\"\n");
  EXPECT_EQ(ini.ReadString("S", "plain", ""), std::string(2047, 'x'));
  EXPECT_EQ(ini.ReadString("S", "quoted", ""), std::string(2047, 'q'));
}

// 1500 two-byte umlauts are 3000 bytes. 2047 bytes would end after the first byte of umlaut 1024,
// so that half is dropped and 2046 bytes come back. Unlike a truncated sequence in the file, it
// does not become a replacement character.
TEST_F(ProfileTest, LengthLimitDoesNotCutACharacterInTwo) {
  std::string umlauts;
  // Two bytes each, so the 2048th byte is the second half of an umlaut.
  for (int i = 0; i < 1500; ++i) umlauts += "ä";
  WriteRaw("[S]\nk=" + umlauts + "\n");
  const std::string read = TIniFile(path_).ReadString("S", "k", "");
  EXPECT_EQ(read, umlauts.substr(0, 2046));
}

// The default comes back untrimmed, and the same object sees the file written after it was built.
TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefaults) {
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("S", "k", 17), 17);
  EXPECT_TRUE(ini.ReadBool("S", "k", true));
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(fs::exists(path_));  // reading makes no file
  WriteRaw("[Other]\nk=1\n[S]\nx=2\n");
  EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
  EXPECT_EQ(ini.ReadString("Missing", "k", " def passes unchanged "), " def passes unchanged ");
}

// Writing with other letter case rewrites the existing line and keeps the file's own spelling of
// section and key.
TEST_F(ProfileTest, NamesAreComparedCaseInsensitively) {
  TIniFile ini(path_);
  WriteRaw("[FrmMain]\nActFilterRow=1\n");
  EXPECT_EQ(ini.ReadString("FRMMAIN", "actfilterrow", ""), "1");
  EXPECT_TRUE(ini.ValueExists("frmmain", "ACTFILTERROW"));
  ini.WriteString("frmmain", "ACTFILTERROW", "0");
  EXPECT_EQ(ReadRaw(), "[FrmMain]\nActFilterRow=0\n");  // one line, spelling of the file kept
}

// [S] and [s] merge. The first a wins, b comes from the second occurrence, and ReadSections names
// each section once, spelled as first seen. DeleteKey removes a from both occurrences and leaves
// the empty [S] header.
TEST_F(ProfileTest, DuplicateSectionsCountAsOneAndTheFirstKeyWins) {
  TIniFile ini(path_);
  WriteRaw("[S]\na=1\n[T]\nx=0\n[s]\na=2\nb=3\n");
  EXPECT_EQ(ini.ReadString("S", "a", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "b", ""), "3");
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S", "T"}));
  ini.DeleteKey("S", "a");
  EXPECT_FALSE(ini.ValueExists("S", "a"));
  EXPECT_EQ(ReadRaw(), "[S]\n[T]\nx=0\n[s]\nb=3\n");
}

// ---- typed values ----------------------------------------------------------------------------

struct IntegerCase {
  const char* stored;
  int32_t expected;  // kDefault when the text is not readable
};
// An odd value, so a parser that fell back to 0 or -1 would not pass by chance.
constexpr int32_t kDefault = -4242;

class ProfileIntegerTest : public ProfileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(ProfileIntegerTest, ReadsDecimalAndHexadecimal) {
  WriteRaw(std::string("[S]\nk=") + GetParam().stored + "\n");
  EXPECT_EQ(TIniFile(path_).ReadInteger("S", "k", kDefault), GetParam().expected)
      << "stored: " << GetParam().stored;
}

// Decimal accepts one sign, blanks and quotes within the 32-bit range. Hex needs 0x or 0X and up
// to eight digits, read as unsigned bits, so 0xFFFFFFFF gives -1. Signed hex, '$', trailing
// characters, fractions, empty text and two signs fall back to the default.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProfileIntegerTest,
    ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"-7", -7}, IntegerCase{"+5", 5},
                      IntegerCase{"  12  ", 12}, IntegerCase{"'12'", 12},
                      IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN}, IntegerCase{"2147483648", kDefault},
                      IntegerCase{"0x1F", 31}, IntegerCase{"0XfF", 255},
                      IntegerCase{"0x7FFFFFFF", 2147483647}, IntegerCase{"0xFFFFFFFF", -1},
                      IntegerCase{"0x100000000", kDefault}, IntegerCase{"0x", kDefault},
                      IntegerCase{"0x-1", kDefault}, IntegerCase{"-0x10", kDefault},
                      IntegerCase{"$1F", kDefault}, IntegerCase{"12abc", kDefault},
                      IntegerCase{"1.5", kDefault}, IntegerCase{"", kDefault},
                      IntegerCase{"+-3", kDefault}),
    [](const auto& info) { return CaseName(info.param.stored); });

// Booleans are written as 1 and 0 and read through the integer rules. Any non-zero number is true,
// while text such as "true", "yes" or an empty value is unreadable and yields the default.
TEST_F(ProfileTest, BoolsAreWrittenAsOneAndZeroAndReadAsNonZeroInteger) {
  TIniFile ini(path_);
  ini.WriteBool("S", "on", true);
  ini.WriteBool("S", "off", false);
  EXPECT_EQ(ReadRaw(), "[S]\non=1\noff=0\n");

  const struct {
    const char* stored;
    bool defaultValue;
    bool expected;
  } cases[] = {{"1", false, true},   {"0", true, false},  {"2", false, true},
               {"-1", false, true},  {"0x0", true, false}, {"true", false, false},
               {"true", true, true}, {"", true, true},     {"yes", false, false}};
  for (const auto& c : cases) {
    WriteRaw(std::string("[S]\nk=") + c.stored + "\n");
    EXPECT_EQ(ini.ReadBool("S", "k", c.defaultValue), c.expected)
        << "stored: " << c.stored << ", default " << c.defaultValue;
  }
}

// 0.1 is stored as its shortest text and reads back as the identical double, as does a value near
// the bottom of the double range. A comma decimal is not parsed and gives the default 9.0.
TEST_F(ProfileTest, IntegersAndFloatsRoundTrip) {
  TIniFile ini(path_);
  ini.WriteInteger("S", "min", INT32_MIN);
  ini.WriteFloat("S", "tenth", 0.1);
  ini.WriteFloat("S", "tiny", -2.5e-300);
  EXPECT_EQ(ini.ReadString("S", "min", ""), "-2147483648");
  EXPECT_EQ(ini.ReadInteger("S", "min", 0), INT32_MIN);
  EXPECT_EQ(ini.ReadString("S", "tenth", ""), "0.1");
  EXPECT_EQ(ini.ReadFloat("S", "tenth", 0), 0.1);
  EXPECT_EQ(ini.ReadFloat("S", "tiny", 0), -2.5e-300);
  ini.WriteString("S", "comma", "1,5");
  EXPECT_EQ(ini.ReadFloat("S", "comma", 9.0), 9.0);
}

// ---- writing ---------------------------------------------------------------------------------

TEST_F(ProfileTest, WriteChangesOneKeyAndKeepsEverythingElse) {
  WriteRaw(
      "; settings of Virelo\n"
      "[FrmMain]\n"
      "Left=10\n"
      "; the window's width\n"
      "Width = 800\n"
      "\n"
      "# another comment\n"
      "[Options]\n"
      "RadTouchMode=0\n");
  TIniFile ini(path_);
  // The changed line loses its blanks around '='. The new key goes after the section's last key,
  // ahead of the blank line and comment. The new section is appended at the end after one blank
  // line.
  ini.WriteInteger("FrmMain", "Width", 1024);
  ini.WriteString("FrmMain", "CbxSeller", "händler");
  ini.WriteString("CbxSearchText", "0", "lego");
  EXPECT_EQ(ReadRaw(),
            "; settings of Virelo\n"
            "[FrmMain]\n"
            "Left=10\n"
            "; the window's width\n"
            "Width=1024\n"
            "CbxSeller=händler\n"
            "\n"
            "# another comment\n"
            "[Options]\n"
            "RadTouchMode=0\n"
            "\n"
            "[CbxSearchText]\n"
            "0=lego\n");
}

// New lines take the file's own CR LF ending, and the byte order mark in front of the first
// section stays.
TEST_F(ProfileTest, CrLfFileStaysCrLfAndItsByteOrderMarkStays) {
  WriteRaw("\xEF\xBB\xBF[S]\r\na=1\r\n");
  TIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "a", ""), "1");
  ini.WriteString("S", "b", "2");
  EXPECT_EQ(ReadRaw(), "\xEF\xBB\xBF[S]\r\na=1\r\nb=2\r\n");
}

TEST_F(ProfileTest, LineBreaksInAValueBecomeBlanks) {
  TIniFile ini(path_);
  ini.WriteString("S", "k", "first\nsecond\r\nthird");
  ini.WriteString("S", "after", "x");
  // LF becomes one blank and CR LF two, so the value stays on one line and "after" is read as its
  // own key.
  EXPECT_EQ(ReadRaw(), "[S]\nk=first second  third\nafter=x\n");
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"k", "after"}));
}

TEST_F(ProfileTest, NamesThatWouldNotReadBackAreRefused) {
  TIniFile ini(path_);
  // Empty or blank names, '=', line breaks and a leading '[' or ';' would read back as something
  // else, so they throw before any file is created.
  for (const char* ident : {"", "  ", "a=b", "two\nlines", "[x]", ";x"})
    EXPECT_THROW(ini.WriteString("S", ident, "v"), EIniFileException) << "key: " << ident;
  EXPECT_THROW(ini.WriteString("a\nb", "k", "v"), EIniFileException);
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ProfileTest, WriteCreatesTheFileButNotItsFolder) {
  TIniFile ini(path_);
  ini.WriteString("S", "k", "v");
  EXPECT_EQ(ReadRaw(), "[S]\nk=v\n");
  struct stat st {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // A new file gets mode 0600, readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // may hold credentials

  // A missing folder is not created, and the write throws instead.
  TIniFile nowhere((folder_ / "missing" / "x.ini").string());
  EXPECT_THROW(nowhere.WriteString("S", "k", "v"), EIniFileException);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

// Five writes, a key deletion and a section erase each replace the file and leave only
// settings.ini. Erasing the only section keeps the file.
TEST_F(ProfileTest, ReplacingTheFileLeavesNoTemporaryFileBehind) {
  TIniFile ini(path_);
  for (int i = 0; i < 5; ++i) ini.WriteInteger("S", "k" + std::to_string(i), i);
  ini.DeleteKey("S", "k0");
  ini.EraseSection("S");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});

  TIniFile blocked((folder_ / "blocked.ini").string());
  // When a directory sits at the path, the write throws and still leaves no temporary file.
  fs::create_directory(folder_ / "blocked.ini");  // not a file: cannot be read nor replaced
  EXPECT_THROW(blocked.WriteString("S", "k", "v"), EIniFileException);
  fs::remove(folder_ / "blocked.ini");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

// The link itself stays a link, and the new key lands in its target, which ReadRaw reads through
// the link.
TEST_F(ProfileTest, WriteGoesThroughASymbolicLink) {
  fs::create_directory(folder_ / "real");
  const fs::path real = folder_ / "real" / "target.ini";
  std::ofstream(real) << "[S]\na=1\n";
  fs::create_symlink(real, path_);
  TIniFile(path_).WriteString("S", "b", "2");
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadRaw(), "[S]\na=1\nb=2\n");
}

// Deleting from a missing file neither throws nor creates one. A missing key or section leaves the
// bytes untouched, and a match in other letter case removes only the key line, keeping the
// comment.
TEST_F(ProfileTest, DeleteKeyOfAMissingKeyIsNoError) {
  TIniFile ini(path_);
  EXPECT_NO_THROW(ini.DeleteKey("S", "k"));
  EXPECT_FALSE(fs::exists(path_));  // nothing to change: no file made
  WriteRaw("[S]\n; note\nk=1\n");
  EXPECT_NO_THROW(ini.DeleteKey("S", "other"));
  EXPECT_NO_THROW(ini.DeleteKey("T", "k"));
  EXPECT_EQ(ReadRaw(), "[S]\n; note\nk=1\n");
  ini.DeleteKey("s", "K");
  EXPECT_EQ(ReadRaw(), "[S]\n; note\n");
  EXPECT_TRUE(ini.ReadSection("S").empty());
  EXPECT_FALSE(ini.SectionExists("S"));  // a section without keys does not count
}

// Both [A] and [a] go, each from its header to the next header, together with their blank lines.
// The comment and blank line above [a] belong to [B] and stay.
TEST_F(ProfileTest, EraseSectionRemovesEveryOccurrenceWithItsKeys) {
  WriteRaw("; top\n[A]\nx=1\n\n[B]\ny=2\n; about B\n\n[a]\nz=3\n[C]\nw=4\n");
  TIniFile ini(path_);
  ini.EraseSection("A");
  EXPECT_EQ(ReadRaw(), "; top\n[B]\ny=2\n; about B\n\n[C]\nw=4\n");
  EXPECT_EQ(ini.ReadString("A", "x", "gone"), "gone");
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_TRUE(ini.SectionExists("b"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "C"}));
  EXPECT_NO_THROW(ini.EraseSection("Missing"));
}

// Four separate objects each write ten keys to one path at the same time. All 40 must survive, so
// no read-modify-replace may overwrite another's result.
TEST_F(ProfileTest, ConcurrentWritersDoNotLoseEachOthersKeys) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([this, t] {
      TIniFile ini(path_);
      for (int i = 0; i < 10; ++i)
        ini.WriteInteger("S", "t" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(TIniFile(path_).ReadSection("S").size(), 40u);
}

}  // namespace
