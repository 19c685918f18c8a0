// The options of the settings dialog in the settings file: the comma text of the exclusion list,
// the defaults of missing or broken keys, the choice of search service.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shell/comma_text.h"
#include "shell/info_options.h"

#include "../search/qstring_printer.h"

namespace {

// Gives each test its own temporary folder for the settings file, so no test sees another's
// values. Ini() builds a new TkivIniFile on each call, so reads in a test go through a separate
// object from the write.
class OptionsFile : public ::testing::Test {
 protected:
  QString FileName() const { return dir_.path() + "/Virelo.ini"; }
  TkivIniFile Ini() const { return TkivIniFile(FileName()); }
  // Writes bytes unchanged, past the options writer, to set up broken or foreign values.
  void WriteRaw(const QByteArray& content) {
    QFile f(FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  // Returns the trimmed text after the first "key=" line in any section; empty when the file or
  // the key is missing.
  QString RawLine(const QString& key) const {
    QFile f(FileName());
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
      if (line.startsWith(key + "=")) return line.mid(key.size() + 1).trimmed();
    return {};
  }
  QTemporaryDir dir_;
};

// One exclusion list and the exact text the settings file must hold for it.
struct ListCase {
  const char* name;
  QStringList lines;
  const char* stored;  // the value as it stands in the file
};

class ExclusionListRoundTrip : public OptionsFile, public ::testing::WithParamInterface<ListCase> {};

// Checks both directions: the stored text, then reading it back into a default TInfoOptions.
TEST_P(ExclusionListRoundTrip, StoredAsCommaTextAndReadBack) {
  const ListCase& c = GetParam();
  TInfoOptions options;
  options.ExcludeSellers = c.lines;
  TkivIniFile ini = Ini();
  WriteOptions(ini, options);
  EXPECT_EQ(RawLine("EdtExcludeSellers"), QString::fromUtf8(c.stored));
  EXPECT_EQ(ReadOptions(Ini(), TInfoOptions()).ExcludeSellers, c.lines);
}

// Items with a blank, comma, quote, tab or single quote are quoted, with inner quotes doubled.
// When every item is quoted, as in OnlyQuotedItems, the whole value gets one more pair of quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, ExclusionListRoundTrip,
    ::testing::Values(
        ListCase{"Empty", {}, ""},
        ListCase{"PlainNames", {"haendler_1", "shop-24", "x.y"}, "haendler_1,shop-24,x.y"},
        ListCase{"NameWithBlank", {"hans peter", "anna"}, "\"hans peter\",anna"},
        ListCase{"NameWithComma", {"a,b", "c"}, "\"a,b\",c"},
        ListCase{"NameWithQuote", {"say\"hi", "c"}, "\"say\"\"hi\",c"},
        ListCase{"Umlauts", {"müller", "bäcker straße"}, "müller,\"bäcker straße\""},
        ListCase{"OnlyQuotedItems", {"a b", "c d"}, "\"\"a b\",\"c d\"\""},
        ListCase{"SingleQuotedItem", {"a b"}, "\"\"a b\"\""},
        ListCase{"ItemInSingleQuotes", {"'shop'"}, "\"'shop'\""},
        ListCase{"TabInsideName", {"a\tb"}, "\"\"a\tb\"\""}),
    [](const auto& info) { return info.param.name; });

struct SplitCase {
  const char* name;
  const char* text;
  QStringList items;
};

class CommaTextOfOtherTools : public ::testing::TestWithParam<SplitCase> {};

// Text written by other tools: blanks outside quotes separate items like commas, an unclosed quote
// runs to the end, and empty items are dropped.
TEST_P(CommaTextOfOtherTools, SplitAtCommasAndBlanks) {
  EXPECT_EQ(SplitCommaText(QString::fromUtf8(GetParam().text)), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommaTextOfOtherTools,
    ::testing::Values(SplitCase{"BlankOutsideQuotesSplits", "a b,c", {"a", "b", "c"}},
                      SplitCase{"BlanksAroundCommas", "  a ,  b  ", {"a", "b"}},
                      SplitCase{"QuotedKeepsBlanks", "\"a b\" c", {"a b", "c"}},
                      SplitCase{"UnclosedQuoteRunsToTheEnd", "a,\"b, c", {"a", "b, c"}},
                      SplitCase{"TrailingComma", "a,", {"a"}},
                      SplitCase{"OnlyBlanks", "   ", {}}),
    [](const auto& info) { return info.param.name; });

// Empty lines are written as empty items, "a,,b,", but dropped when read back.
TEST_F(OptionsFile, EmptyLinesOfTheListAreNotKept) {
  TInfoOptions options;
  options.ExcludeSellers = {"a", "", "b", ""};
  TkivIniFile ini = Ini();
  WriteOptions(ini, options);
  EXPECT_EQ(RawLine("EdtExcludeSellers"), "a,,b,");
  EXPECT_EQ(ReadOptions(Ini(), TInfoOptions()).ExcludeSellers, QStringList({"a", "b"}));
}

// A single trailing newline starts no further line, yet "\n" alone gives one empty line; empty
// lines inside are kept.
TEST(TextLines, LinesOfAMultiLineField) {
  EXPECT_EQ(TextLines(""), QStringList());
  EXPECT_EQ(TextLines("a"), QStringList({"a"}));
  EXPECT_EQ(TextLines("a\nb\n"), QStringList({"a", "b"}));
  EXPECT_EQ(TextLines("a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_EQ(TextLines("\n"), QStringList({""}));
}

// The file reads back 2,047 bytes of a value: a longer list is stored up to its last whole name,
// so that no name comes back cut ("verkaeufer0136" never as "verkaeu").
TEST_F(OptionsFile, LongExclusionListIsStoredUpToItsLastWholeName) {
  // Names run from verkaeufer0000 to verkaeufer0499, 14 characters each; a 137th name would need
  // 15 more bytes, 2,054 in all.
  QStringList sellers;
  for (int i = 0; i < 500; ++i) sellers << QStringLiteral("verkaeufer%1").arg(i, 4, 10, QChar('0'));
  TInfoOptions options;
  options.ExcludeSellers = sellers;
  TkivIniFile ini = Ini();
  WriteOptions(ini, options);
  const QString stored = RawLine("EdtExcludeSellers");
  EXPECT_LE(stored.toUtf8().size(), 2047);
  const QStringList read = ReadOptions(Ini(), TInfoOptions()).ExcludeSellers;
  // 136 names of 14 characters with their commas take 2,039 bytes; one more would not fit.
  EXPECT_EQ(read, sellers.mid(0, 136));
  EXPECT_EQ(StorableExcludeSellers(sellers), sellers.mid(0, 136));
  // Multi-byte names count in bytes; a list that fits is kept whole.
  const QStringList umlauts(300, QStringLiteral("müller"));
  // 255 names with commas take 2,040 bytes and the last "müller" 7 more, exactly 2,047.
  EXPECT_EQ(StorableExcludeSellers(umlauts).size(), 2047 / 8 + 1);  // "müller," is 8 bytes, the last needs no comma
  EXPECT_EQ(StorableExcludeSellers(sellers.mid(0, 3)), sellers.mid(0, 3));
}

// A file without the keys keeps every field of the passed state except the exclusion list, which
// becomes empty.
TEST_F(OptionsFile, MissingKeysKeepTheCurrentState) {
  TInfoOptions current;
  current.AutoCheckUpdates = false;
  current.TouchMode = 1;
  current.RibbonMode = 1;
  current.ExcludeSellers = {"bleibt nicht"};
  current.SearchApi = TSearchApi::Finding;
  const TInfoOptions read = ReadOptions(Ini(), current);
  EXPECT_FALSE(read.AutoCheckUpdates);
  EXPECT_EQ(read.TouchMode, 1);
  EXPECT_EQ(read.RibbonMode, 1);
  EXPECT_TRUE(read.ExcludeSellers.isEmpty()) << "the list's default is empty";
  EXPECT_EQ(read.SearchApi, TSearchApi::Finding);
}

// A flag that is not a number and radio indexes out of range (7, -1) leave the values of the
// passed TInfoOptions().
TEST_F(OptionsFile, BrokenValuesKeepTheCurrentState) {
  WriteRaw("[Options]\nChkAutoCheckUpdates=ja\nRadTouchMode=7\nRadRibbonMode=-1\n");
  const TInfoOptions read = ReadOptions(Ini(), TInfoOptions());
  EXPECT_TRUE(read.AutoCheckUpdates);
  EXPECT_EQ(read.TouchMode, 0);
  EXPECT_EQ(read.RibbonMode, 0);
}

// Every field survives a write and a read; the search service is stored by name and the flag as a
// digit.
TEST_F(OptionsFile, AllOptionsRoundTrip) {
  TInfoOptions options;
  options.AutoCheckUpdates = false;
  options.TouchMode = 1;
  options.RibbonMode = 1;
  options.ExcludeSellers = {"a", "b c"};
  options.SearchApi = TSearchApi::Browse;
  TkivIniFile ini = Ini();
  WriteOptions(ini, options);
  EXPECT_EQ(ReadOptions(Ini(), TInfoOptions()), options);
  EXPECT_EQ(RawLine("SearchApi"), "Browse");
  EXPECT_EQ(RawLine("ChkAutoCheckUpdates"), "0");
}

// The raw SearchApi text to write, or none, and the service expected back.
struct ApiCase {
  const char* name;
  const char* stored;  // null: no key
  TSearchApi expected;
};

class SearchApiChoice : public OptionsFile, public ::testing::WithParamInterface<ApiCase> {};

// The choice is read from the session section, not from the options section.
TEST_P(SearchApiChoice, ReadFromTheSessionSection) {
  if (GetParam().stored) WriteRaw(QByteArray("[eBaySession]\nSearchApi=") + GetParam().stored + "\n");
  EXPECT_EQ(ReadSearchApi(Ini()), GetParam().expected);
}

// A missing key and any unknown name both fall back to Browse.
INSTANTIATE_TEST_SUITE_P(Table, SearchApiChoice,
                         ::testing::Values(ApiCase{"NoKeyIsBrowse", nullptr, TSearchApi::Browse},
                                           ApiCase{"Finding", "Finding", TSearchApi::Finding},
                                           ApiCase{"Browse", "Browse", TSearchApi::Browse},
                                           ApiCase{"UnknownIsBrowse", "Shopping", TSearchApi::Browse}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
