/*
 * Tests the XML schema value classes: how each one reads and writes its W3C text, which texts it
 * refuses and with which exception message, and how the null state behaves. Doubles are written
 * with 15 significant digits independent of the process locale. Date-times use a fixed-position
 * reader and convert to local time with the bias in force now. Durations are parsed, encoded,
 * built from two moments and added with calendar rules. Enumerations are checked against strict or
 * custom tables, and Base64 and stream content are loaded and saved through strings, streams and
 * files. MessageOf turns a raised exception into its text, so the tests compare messages, not only
 * exception types.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ebaykit/xwsdl_values.h"
#include "platform/datetime.h"
#include "platform/timezone.h"

namespace fs = std::filesystem;
using platform::EncodeDateTime;

namespace {

// Runs `action` and returns the message of the exception of type E it raises ("" when none).
template <class E>
std::string MessageOf(const std::function<void()>& action) {
  // Only exceptions of type E are caught here. Any other type propagates and fails the calling
  // test, and no exception at all yields "".
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "";
}

// ---------------------------------------------------------------------------------------------
// Floating-point numbers

struct FormatCase {
  double Value;
  const char* Text;
};

TEST(ValuesDouble, WritesUsGeneralFormatWithPointZero) {
  // Whole numbers get ".0" appended, and 15 significant digits hide binary noise. The plain form
  // holds up to exponent 15 and down to exponent -5. The last row rounds to 1.00000000000000 times
  // 10^16 at 15 digits, so the rounded exponent of 16 selects the E form.
  const FormatCase cases[] = {
      {5.0, "5.0"},
      {2.5, "2.5"},
      {0.0, "0.0"},
      {-3.25, "-3.25"},
      {123456.789, "123456.789"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary noise
      {1.23456789012345678, "1.23456789012346"},
      {1e15, "1000000000000000.0"},
      {0.00001, "0.00001"},
      {1e16, "1E16"},
      {1e20, "1E20"},
      {-1.5e20, "-1.5E20"},
      {1.5e-7, "1.5E-7"},
      {0.000001, "1E-6"},
      {9999999999999998.0, "1E16"},  // the exponent after rounding decides the form
  };
  for (const FormatCase& c : cases) {
    TXWSDLDouble d;
    d.SetValue(c.Value);
    EXPECT_EQ(d.W3CStringValue(), c.Text) << c.Value;
    // The read-back is compared with the parsed text, not with the original double. A set value is
    // therefore kept as its rounded text, as the 1.23456789012346 row shows.
    EXPECT_EQ(d.Value(), std::stod(c.Text)) << c.Text;
  }
}

// The single is widened to double before the 15-digit formatting, so 0.1f shows its float error in
// the text. Value still returns exactly 0.1f.
TEST(ValuesDouble, SingleIsWidenedBeforeFormatting) {
  TXWSDLSingle s;
  s.SetValue(0.1f);
  EXPECT_EQ(s.W3CStringValue(), "0.100000001490116");
  EXPECT_EQ(s.Value(), 0.1f);
  TXWSDLFloat f;
  f.SetValue(5.0f);
  EXPECT_EQ(f.W3CStringValue(), "5.0");
}

TEST(ValuesDouble, ReadsXmlNumberTexts) {
  const FormatCase cases[] = {
      {2.5, "2.5"}, {5, "5"}, {-1.5e-7, "-1.5E-7"}, {1e20, "1e20"}, {3, "+3"}, {0.5, ".5"}, {2.5, "  2.5\t"},
  };
  for (const FormatCase& c : cases) {
    TXWSDLDecimal d;
    d.SetW3CStringValue(c.Text);
    EXPECT_EQ(d.Value(), c.Value) << c.Text;
  }
  // Only the exact spellings INF, -INF and NaN map to the special values. The lower-case forms are
  // refused in the next test.
  EXPECT_EQ(XenoParseDouble("INF"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(XenoParseDouble("-INF"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(XenoParseDouble("NaN")));
  EXPECT_EQ(XenoFormatDouble(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(ValuesDouble, RefusesTextsThatAreNoNumber) {
  // A decimal comma, hex, doubled signs, a dangling exponent and the out-of-range 1e999 all give
  // the same conversion message, with the text in quotes.
  for (const char* text :
       {"abc", "", "2,5", "1.2.3", "12abc", "inf", "nan", "0x10", "--1", "+-1", "1e", "1e999"}) {
    TXWSDLDouble d;
    d.SetW3CStringValue(text);
    EXPECT_EQ(MessageOf<EConvertError>([&] { d.Value(); }),
              "'" + std::string(text) + "' is not a valid floating point value");
  }
}

TEST(ValuesDouble, IgnoresAGermanProcessLocale) {
  // Switches to a decimal-comma locale and restores the previous one before the expectations run.
  // A missing locale skips the test instead of failing it.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  TXWSDLDouble d;
  d.SetValue(1234.5);
  const std::string written = d.W3CStringValue();
  const double read = d.Value();
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(written, "1234.5");
  EXPECT_EQ(read, 1234.5);
}

// ---------------------------------------------------------------------------------------------
// Booleans and integers

TEST(ValuesBoolean, OnlyTrueInAnyCaseIsTrue) {
  // Only "true" in any letter case, after trimming, reads as true. "1", "yes" and the empty text
  // read as false rather than raising.
  const std::pair<const char*, bool> cases[] = {
      {"true", true}, {"TRUE", true},   {"True", true}, {" true ", true},
      {"1", false},   {"false", false}, {"yes", false}, {"", false},
  };
  for (const auto& [text, expected] : cases) {
    TXWSDLBoolean b;
    b.SetW3CStringValue(text);
    EXPECT_EQ(b.Value(), expected) << text;
  }
  TXWSDLBoolean b;
  b.SetValue(true);
  EXPECT_EQ(b.W3CStringValue(), "true");
  b.SetValue(false);
  EXPECT_EQ(b.W3CStringValue(), "false");
}

TEST(ValuesInt, ReadsDecimalTextsInRange) {
  // Both ends of the 32-bit range are accepted, and an explicit plus sign is allowed.
  const std::pair<const char*, int32_t> cases[] = {
      {"42", 42}, {"-7", -7}, {"+5", 5}, {"0", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, expected] : cases) {
    TXWSDLInteger i;
    i.SetW3CStringValue(text);
    EXPECT_EQ(i.Value(), expected) << text;
  }
  TXWSDLPositiveInteger p;
  p.SetValue(-12);
  EXPECT_EQ(p.W3CStringValue(), "-12");
}

TEST(ValuesInt, RefusesJunkAndOverflow) {
  // Hex in either prefix form, a decimal point, one past INT32_MAX and a sign separated by a space
  // are all refused with the integer message.
  for (const char* text : {"abc", "12abc", "", "1.0", "0x1F", "$1F", "2147483648", "+-1", "- 1"}) {
    TXWSDLInt i;
    i.SetW3CStringValue(text);
    EXPECT_EQ(MessageOf<EConvertError>([&] { i.Value(); }),
              "'" + std::string(text) + "' is not a valid integer value");
  }
}

// TXWSDLLong holds the full 64-bit range. One past INT64_MAX is refused with the same message as
// the 32-bit types.
TEST(ValuesLong, CoversSixtyFourBits) {
  TXWSDLLong l;
  l.SetValue(INT64_MAX);
  EXPECT_EQ(l.W3CStringValue(), "9223372036854775807");
  EXPECT_EQ(l.Value(), INT64_MAX);
  l.SetW3CStringValue("-9223372036854775808");
  EXPECT_EQ(l.Value(), INT64_MIN);
  l.SetW3CStringValue("9223372036854775808");
  EXPECT_EQ(MessageOf<EConvertError>([&] { l.Value(); }),
            "'9223372036854775808' is not a valid integer value");
}

TEST(ValuesString, StoresTrimmedAndEmptyTextIsNotNull) {
  // Set trims spaces and CR/LF. A text of only spaces trims to "" but still counts as a value, and
  // only Clear makes the string null again.
  TXWSDLAnyURI s;
  s.SetValue("  https://www.ebay.de/itm/1 \r\n");
  EXPECT_EQ(s.Value(), "https://www.ebay.de/itm/1");
  s.SetValue("   ");
  EXPECT_FALSE(s.IsNull());
  EXPECT_EQ(s.GetValue(), "");
  s.Clear();
  EXPECT_TRUE(s.IsNull());
}

// ---------------------------------------------------------------------------------------------
// Date-times

struct DateTimeCase {
  const char* Text;
  // An Expected of 0 is what the lenient reader returns for a text it cannot take; it does not
  // throw.
  TDateTime Expected;
};

// The reader takes digits at fixed offsets and needs the milliseconds. Separators and any offset
// after them are ignored, so "+01:00" gives the same moment as "Z". A short text, an impossible
// date or hour, or non-digits in a field give 0.
TEST(ValuesDateTime, LenientReaderTakesFixedPositions) {
  const TDateTime sample = EncodeDateTime(2022, 11, 25, 10, 59, 43, 123);
  const DateTimeCase cases[] = {
      {"2022-11-25T10:59:43.123Z", sample},
      {"2022-11-25 10:59:43.123+", sample},   // 24 long: separators are not looked at
      {"2022-11-25 10:59:43.123Z0", sample},  // "Z" at position 24
      {"2022-11-25T10:59:43.123+01:00", sample},
      {"2022-11-25T10:59:43Z", 0},  // no milliseconds
      {"2022-11-25 10:59:43.12", 0},
      {"2022-02-30T10:00:00.000Z", 0},
      {"2022-11-25T24:00:00.000Z", 0},
      {"abcd-11-25T10:59:43.123Z", 0},
      {"2022-11-25T1 :59:43.123Z", 0},
      {"hello", 0},
      {"", 0},
  };
  for (const DateTimeCase& c : cases) {
    TXWSDLDateTime dt;
    dt.SetW3CStringValue(c.Text);
    EXPECT_EQ(dt.AsGMTDateTime(), c.Expected) << c.Text;
  }
}

TEST(ValuesDateTime, WritesMillisecondsAndZ) {
  TXWSDLDateTime dt;
  // Fields are zero-padded, milliseconds always use three digits, and "Z" is always appended. The
  // value reads back exactly.
  dt.SetAsGMTDateTime(EncodeDateTime(2023, 3, 1, 8, 5, 9, 7));
  EXPECT_EQ(dt.W3CStringValue(), "2023-03-01T08:05:09.007Z");
  dt.SetAsGMTDateTime(EncodeDateTime(1999, 12, 31, 23, 59, 59, 999));
  EXPECT_EQ(dt.W3CStringValue(), "1999-12-31T23:59:59.999Z");
  EXPECT_EQ(dt.AsGMTDateTime(), EncodeDateTime(1999, 12, 31, 23, 59, 59, 999));
}

class ValuesLocalDateTime : public ::testing::Test {
 protected:
  // Forces the Berlin zone and reloads it with tzset before reading the bias. Bias is in minutes
  // with UTC = local + Bias, so it is -60 in winter and -120 in summer.
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    Bias = platform::CurrentTimeZoneBias();
  }
  int Bias = 0;
};

// Winter and summer moments alike are converted with the bias of today, not of their own date.
TEST_F(ValuesLocalDateTime, UsesTheBiasInForceNow) {
  ASSERT_TRUE(Bias == -60 || Bias == -120) << Bias;
  for (const char* text : {"2023-01-15T12:00:00.000Z", "2023-07-15T12:00:00.000Z"}) {
    TXWSDLDateTime dt;
    dt.SetW3CStringValue(text);
    const auto local = platform::DecodeDateTime(dt.AsLocalDateTime());
    // The bias is taken once, for now: with a Bias of -60, both the January and the July noon read
    // as 13:00 local.
    EXPECT_EQ(local.Hour * 60 + local.Minute, 12 * 60 - Bias) << text;
  }
}

TEST_F(ValuesLocalDateTime, StoresLocalTimeAsUniversal) {
  TXWSDLDateTime dt;
  // Local 12:00.250 with a Bias of -60 is stored as 11:00.250 UTC. Milliseconds survive, and
  // reading local gives the original value back.
  dt.SetAsLocalDateTime(EncodeDateTime(2023, 3, 1, 12, 0, 0, 250));
  const auto utc = platform::DecodeDateTime(dt.AsGMTDateTime());
  EXPECT_EQ(utc.Hour * 60 + utc.Minute, 12 * 60 + Bias);
  EXPECT_EQ(utc.MilliSecond, 250);
  EXPECT_EQ(dt.AsLocalDateTime(), EncodeDateTime(2023, 3, 1, 12, 0, 0, 250));
}

// ---------------------------------------------------------------------------------------------
// Durations

using Parts = TXWSDLDuration::Parts;

// Compares all eight parts. Describe prints them in the same order for failure messages.
bool SameParts(const Parts& a, const Parts& b) {
  return a.Sign == b.Sign && a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour &&
         a.Minute == b.Minute && a.Second == b.Second && a.MilliSecond == b.MilliSecond;
}

std::string Describe(const Parts& p) {
  std::ostringstream s;
  s << p.Sign << ' ' << p.Year << ' ' << p.Month << ' ' << p.Day << ' ' << p.Hour << ' ' << p.Minute << ' '
    << p.Second << ' ' << p.MilliSecond;
  return s.str();
}

struct DurationCase {
  const char* Text;
  Parts Expected;
};

TEST(ValuesDuration, DecodesEachDesignator) {
  const DurationCase cases[] = {
      {"P1Y2M3DT4H5M6.789S", {0, 1, 2, 3, 4, 5, 6, 789}},
      {"-P1D", {1, 0, 0, 1, 0, 0, 0, 0}},
      {"PT5M", {0, 0, 0, 0, 0, 5, 0, 0}},
      {"P5M", {0, 0, 5, 0, 0, 0, 0, 0}},
      {"P", {}},
      {"PT0S", {}},
      {"p2dt3h", {0, 0, 0, 2, 3, 0, 0, 0}},
      {"P2DT23H32M51S", {0, 0, 0, 2, 23, 32, 51, 0}},
      {"PT0.5S", {0, 0, 0, 0, 0, 0, 0, 500}},
      {"PT59.29S", {0, 0, 0, 0, 0, 0, 59, 290}},  // no millisecond lost to binary rounding
      {"PT1.23456S", {0, 0, 0, 0, 0, 0, 1, 234}},
  };
  for (const DurationCase& c : cases) {
    TXWSDLDuration d;
    d.SetValue(c.Text);
    EXPECT_TRUE(SameParts(d.Decode(), c.Expected)) << c.Text << " -> " << Describe(d.Decode());
  }
  TXWSDLDuration d;
  d.SetValue("P1Y2M3DT4H5M6.789S");
  // Sign starts at 9 to show that the out-parameter overload overwrites every output, not only
  // non-zero parts.
  uint16_t sign = 9, y = 0, mo = 0, day = 0, h = 0, mi = 0, s = 0, ms = 0;
  d.Decode(sign, y, mo, day, h, mi, s, ms);
  EXPECT_EQ(std::vector<int>({sign, y, mo, day, h, mi, s, ms}), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 789}));
}

TEST(ValuesDuration, RefusesTextsWithoutP) {
  // The text must begin with "P", optionally after '-'. Decode and AddToDateTime both raise the
  // same format message for anything else.
  for (const char* text : {"1D", "", "T5M", "-1D", "X1D"}) {
    TXWSDLDuration d;
    d.SetValue(text);
    EXPECT_EQ(MessageOf<EXWSDLError>([&] { d.Decode(); }), "Unknown W3C Duration Format") << text;
    EXPECT_EQ(MessageOf<EXWSDLError>([&] { d.AddToDateTime(0); }), "Unknown W3C Duration Format") << text;
  }
}

TEST(ValuesDuration, EncodesAndDecodesBack) {
  const DurationCase cases[] = {
      {"PT0S", {}},
      {"P1DT2H0S", {0, 0, 0, 1, 2, 0, 0, 0}},
      {"PT6.007S", {0, 0, 0, 0, 0, 0, 6, 7}},
      {"P1Y2M3DT4H5M6.789S", {0, 1, 2, 3, 4, 5, 6, 789}},
      {"-P1DT0S", {1, 0, 0, 1, 0, 0, 0, 0}},
      {"PT5M0.010S", {0, 0, 0, 0, 0, 5, 0, 10}},
  };
  for (const DurationCase& c : cases) {
    const Parts& p = c.Expected;
    TXWSDLDuration d;  // null until encoded
    d.Encode(p.Sign, p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, p.MilliSecond);
    EXPECT_EQ(d.Value(), c.Text);
    EXPECT_TRUE(SameParts(d.Decode(), p)) << c.Text;
  }
}

struct DiffCase {
  TDateTime From, To;
  const char* Text;
};

TEST(ValuesDuration, DiffCountsUnitByUnitFromTheEarlierMoment) {
  // Counts whole years, then months, then days, then time from the earlier moment, using real
  // calendar lengths instead of average ones. Adding the result back reaches the other moment
  // exactly.
  const DiffCase cases[] = {
      {EncodeDateTime(2023, 1, 1), EncodeDateTime(2024, 3, 2, 3, 4, 5, 6), "P1Y2M1DT3H4M5.006S"},
      // 365.75 days make a 365.25-day year, but a calendar year from 1 March reaches past the end.
      {EncodeDateTime(2019, 3, 1), EncodeDateTime(2020, 2, 29, 18), "P11M28DT18H0S"},
      // 30.5 days make a 30.4375-day month, but January has 31 days.
      {EncodeDateTime(2023, 1, 1), EncodeDateTime(2023, 1, 31, 12), "P30DT12H0S"},
      {EncodeDateTime(2023, 5, 5, 5), EncodeDateTime(2023, 5, 5, 5), "PT0S"},
  };
  for (const DiffCase& c : cases) {
    TXWSDLDuration d;
    d.FromDateTimeDiff(c.From, c.To);
    EXPECT_EQ(d.Value(), c.Text);
    EXPECT_EQ(d.AddToDateTime(c.From), c.To) << c.Text;
    // With the later moment first, the same text gets a leading '-'. Equal moments give "PT0S"
    // with no sign.
    d.FromDateTimeDiff(c.To, c.From);  // the later moment first
    EXPECT_EQ(d.Value(), c.From == c.To ? std::string(c.Text) : "-" + std::string(c.Text));
    EXPECT_EQ(d.AddToDateTime(c.To), c.From) << c.Text;
  }
}

struct AddCase {
  TDateTime Start;
  const char* Duration;
  TDateTime Expected;
};

TEST(ValuesDuration, AddsWithCalendarArithmetic) {
  const AddCase cases[] = {
      {EncodeDateTime(2023, 1, 31), "P1M", EncodeDateTime(2023, 2, 28)},
      {EncodeDateTime(2024, 1, 31), "P1M", EncodeDateTime(2024, 2, 29)},
      {EncodeDateTime(2023, 3, 31), "-P1M", EncodeDateTime(2023, 2, 28)},
      {EncodeDateTime(2023, 1, 31), "P1M1D", EncodeDateTime(2023, 3, 1)},  // month first, then day
      {EncodeDateTime(2024, 2, 29), "P1Y", EncodeDateTime(2025, 2, 28)},
      {EncodeDateTime(2023, 3, 1), "-P1DT1H", EncodeDateTime(2023, 2, 27, 23)},
      {EncodeDateTime(2023, 1, 1), "PT1H30M0.5S", EncodeDateTime(2023, 1, 1, 1, 30, 0, 500)},
      {EncodeDateTime(2023, 12, 31, 23, 59, 59, 999), "PT0.001S", EncodeDateTime(2024, 1, 1)},
  };
  for (const AddCase& c : cases) {
    TXWSDLDuration d;
    d.SetValue(c.Duration);
    EXPECT_EQ(d.AddToDateTime(c.Start), c.Expected) << c.Duration;
  }
}

// ---------------------------------------------------------------------------------------------
// Enumerations

const char* const kDetailLevels[] = {"ReturnAll",           "ReturnHeaders",         "ReturnSummary",
                                     "ItemReturnAttributes", "ItemReturnDescription", "ItemReturnCategories"};
const char* const kAckCodes[] = {"Success", "Failure", "Warning", "PartialFailure"};

// Stand-ins for generated enumerations: one strict, one admitting any text.
class TStrictDetailLevel : public TXWSDLEnum {
 public:
  static const TXenoTypeInfo TypeInfo;
  // The last argument of SetTable chooses custom mode. With false, only the six listed texts are
  // admitted.
  TStrictDetailLevel() : TXWSDLEnum(&TypeInfo) { SetTable(kDetailLevels, 6, false); }
  bool IsReturnAll() const { return Is("ReturnAll"); }
};
// The ClassName given here is the name that appears in the refusal message, not the C++ class
// name.
const TXenoTypeInfo TStrictDetailLevel::TypeInfo = {"TeBayT_DetailLevelCodeType",
                                                    kXenoNoRTTIID,
                                                    TXenoTypeKind::Simple,
                                                    &TXWSDLEnum::TypeInfo,
                                                    &XenoCreate<TStrictDetailLevel>,
                                                    nullptr,
                                                    0,
                                                    nullptr};

class TCustomAckCode : public TXWSDLEnum {
 public:
  static const TXenoTypeInfo TypeInfo;
  // Custom mode admits any text, even one missing from the table.
  TCustomAckCode() : TXWSDLEnum(&TypeInfo) { SetTable(kAckCodes, 4, true); }
};
const TXenoTypeInfo TCustomAckCode::TypeInfo = {"TeBayT_AckCodeType",
                                                kXenoNoRTTIID,
                                                TXenoTypeKind::Simple,
                                                &TXWSDLEnum::TypeInfo,
                                                &XenoCreate<TCustomAckCode>,
                                                nullptr,
                                                0,
                                                nullptr};

// Matching is exact: case-sensitive and untrimmed. A refused text throws and leaves the previous
// value in place, and a fresh value stays null.
TEST(ValuesEnum, StrictTableRefusesAndKeepsTheOldValue) {
  TStrictDetailLevel level;
  EXPECT_FALSE(level.IsCustom());
  EXPECT_EQ(MessageOf<EXWSDLError>([&] { level.SetValue("ReturnAll"); }), "");
  EXPECT_TRUE(level.IsReturnAll());
  for (const char* refused : {"returnall", " ReturnAll", "ReturnAll ", "Return", ""}) {
    EXPECT_EQ(MessageOf<EXWSDLError>([&] { level.SetW3CStringValue(refused); }),
              " Enum Value Undefined - TeBayT_DetailLevelCodeType : " + std::string(refused));
    EXPECT_EQ(level.Value(), "ReturnAll") << refused;
  }
  level.SetValue("ItemReturnCategories");
  EXPECT_EQ(level.Value(), "ItemReturnCategories");
  EXPECT_FALSE(level.IsReturnAll());

  TStrictDetailLevel fresh;
  EXPECT_THROW(fresh.SetValue("Nothing"), EXWSDLError);
  EXPECT_TRUE(fresh.IsNull());
}

TEST(ValuesEnum, CustomTableAdmitsAnyText) {
  TCustomAckCode ack;
  EXPECT_TRUE(ack.IsCustom());
  // In custom mode the text is still trimmed before it is stored.
  ack.SetValue("  SomethingNew ");
  EXPECT_EQ(ack.Value(), "SomethingNew");
  // A bare enumeration has no table and admits nothing.
  TXWSDLEnum bare;
  // With no table, every text is refused, and the message names TXWSDLEnum itself.
  EXPECT_EQ(MessageOf<EXWSDLError>([&] { bare.SetValue("Success"); }),
            " Enum Value Undefined - TXWSDLEnum : Success");
}

// ---------------------------------------------------------------------------------------------
// Base64 and binary content

std::string Bytes(size_t count) {
  // Multiplying by the odd number 37 modulo 256 gives 256 distinct bytes in a row, so the content
  // covers all byte values.
  std::string bytes;
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  // Splits on CRLF only. The piece after the last break is always added, so a text without breaks
  // gives one line.
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t br; (br = text.find("\r\n", at)) != std::string::npos; at = br + 2)
    lines.push_back(text.substr(at, br - at));
  lines.push_back(text.substr(at));
  return lines;
}

TEST(ValuesBase64, MatchesTheStandardVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF", "+/8="},
  };
  for (const auto& [bytes, text] : vectors) {
    // Each vector must encode and also decode back, padding included. All 256 byte values
    // round-trip both with the default call and with 0 passed as the second argument.
    EXPECT_EQ(XenoBase64Encode(bytes), text);
    EXPECT_EQ(XenoBase64Decode(text), bytes);
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(XenoBase64Decode(XenoBase64Encode(all)), all);
  EXPECT_EQ(XenoBase64Decode(XenoBase64Encode(all, 0)), all);
}

TEST(ValuesBase64, WritesLinesOfSixtyFourJoinedByCrLf) {
  TXWSDLBase64Binary b;
  // 100 bytes make 34 groups of 4 characters, 136 in all, giving lines of 64, 64 and 8. No line
  // break follows the last line.
  b.LoadFromString(Bytes(100));  // 136 characters
  const std::string text = b.W3CStringValue();
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 64u);
  EXPECT_EQ(lines[1].size(), 64u);
  EXPECT_EQ(lines[2].size(), 8u);
  EXPECT_NE(text.back(), '\n');

  b.LoadFromString(Bytes(72));  // 96 characters: two lines
  EXPECT_EQ(Lines(b.W3CStringValue()).size(), 2u);
  // 48 bytes encode to exactly 64 characters, and no break is added after a full final line.
  b.LoadFromString(Bytes(48));  // exactly one full line, no break
  EXPECT_EQ(b.W3CStringValue().size(), 64u);
}

TEST(ValuesBase64, StoringTextDecodesWhateverEncodeSays) {
  TXWSDLBase64Binary b;
  b.SetW3CStringValue(XenoBase64Encode(Bytes(100)));
  EXPECT_EQ(b.Value(), Bytes(100));
  // Spaces and line breaks inside the text are skipped while decoding.
  b.SetW3CStringValue(" Zm9v\r\n YmFy\n");
  EXPECT_EQ(b.Value(), "foobar");
  // With Encode false, the text is written as raw bytes. Reading text still decodes, and Encoding
  // still reports base64.
  b.Encode = false;
  EXPECT_EQ(b.W3CStringValue(), "foobar");
  b.SetW3CStringValue("Zm8=");
  EXPECT_EQ(b.Value(), "fo");
  EXPECT_EQ(b.Encoding(), "base64");
  // An empty text makes the value null instead of holding empty content.
  b.SetW3CStringValue("");
  EXPECT_TRUE(b.IsNull());
}

TEST(ValuesBase64, RefusesBrokenTextAndKeepsTheContent) {
  TXWSDLBase64Binary b;
  b.LoadFromString("kept");
  // A bad character, data after padding, a lone character, surplus padding and the '_' character
  // all throw, and the earlier content is kept.
  for (const char* text : {"Zm9v!", "Zg==Zg==", "Z", "Zg===", "Zm9v_YmFy"}) {
    EXPECT_THROW(b.SetW3CStringValue(text), EConvertError) << text;
    EXPECT_EQ(b.Value(), "kept") << text;
  }
}

TEST(ValuesStream, LoadsFromAStreamAndLeavesItsPosition) {
  std::istringstream source(std::string("0123456789", 10));
  // Starting at offset 3 shows that loads work relative to the current position, and that the
  // position is put back afterwards.
  source.seekg(3);
  TXWSDLStream s;
  s.FileName = "old.bin";
  s.LoadBinaryFromStream(source);  // 0: the whole stream from its start
  EXPECT_EQ(s.Value(), "0123456789");
  EXPECT_EQ(source.tellg(), 3);
  EXPECT_EQ(s.FileName, "");
  // With a length, reading starts at the stream's current position, here offset 3, and takes that
  // many bytes.
  s.LoadBinaryFromStream(source, 4);
  EXPECT_EQ(s.Value(), "3456");
  EXPECT_EQ(source.tellg(), 3);
  // Asking for more bytes than remain throws and keeps both the old content and the stream
  // position.
  EXPECT_THROW(s.LoadBinaryFromStream(source, 8), EXWSDLError);  // only 7 left
  EXPECT_EQ(s.Value(), "3456");
  EXPECT_EQ(source.tellg(), 3);
}

TEST(ValuesStream, SavesAtTheTargetPosition) {
  TXWSDLStream s;
  s.LoadFromString(std::string("ab\0cd", 5));
  // With ate, the target starts positioned after "xy", so saving appends there. Embedded NUL bytes
  // are written as they are.
  std::ostringstream target("xy", std::ios::ate);
  s.SaveBinaryToStream(target);
  EXPECT_EQ(target.str(), std::string("xyab\0cd", 7));
  s.SaveBinaryToStream(target, 2);
  EXPECT_EQ(target.str(), std::string("xyab\0cdab", 9));
  // Asking for 6 of 5 bytes throws without writing anything.
  EXPECT_THROW(s.SaveBinaryToStream(target, 6), EXWSDLError);
  EXPECT_EQ(target.str().size(), 9u);
  EXPECT_EQ(s.W3CStringValue(), std::string("ab\0cd", 5));
}

TEST(ValuesStream, FilesRoundTripBinaryAndNameTheFile) {
  const fs::path dir = fs::temp_directory_path() / ("virelo_values_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "content.bin").string();
  // The explicit length keeps the embedded NUL. The CR LF pair surviving the round trip shows the
  // file is handled in binary mode.
  const std::string bytes = std::string("line\r\nzero\0end\n", 15) + Bytes(5000);

  TXWSDLBase64Binary out;
  out.LoadFromString(bytes);
  out.SaveBinaryToFile(file);
  TXWSDLBase64Binary in;
  in.LoadBinaryFromFile(file);
  EXPECT_EQ(in.Value(), bytes);
  // Loading from a file records its path in FileName.
  EXPECT_EQ(in.FileName, file);

  const std::string missing = (dir / "missing.bin").string();
  // A missing file raises a message that contains the path, and the earlier content stays.
  EXPECT_NE(MessageOf<EXWSDLError>([&] { in.LoadBinaryFromFile(missing); }).find(missing), std::string::npos);
  EXPECT_EQ(in.Value(), bytes);
  // Saving into a directory that does not exist raises EXWSDLError.
  EXPECT_THROW(out.SaveBinaryToFile((dir / "no" / "such" / "dir.bin").string()), EXWSDLError);
  fs::remove_all(dir);
}

TEST(ValuesStream, ClearEmptiesContentAndFileNameOnly) {
  TXWSDLStream s;
  EXPECT_TRUE(s.IsNull());
  s.LoadFromString("x");
  s.FileName = "a.bin";
  s.MimeType = "image/jpeg";
  EXPECT_FALSE(s.IsNull());
  // Clear empties the content and FileName but keeps MimeType.
  s.Clear();
  EXPECT_TRUE(s.IsNull());
  EXPECT_EQ(s.FileName, "");
  EXPECT_EQ(s.MimeType, "image/jpeg");
}

// ---------------------------------------------------------------------------------------------
// Null values

struct NullRead {
  const char* ClassName;
  std::function<void()> Read;
};

// Each stored lambda creates a fresh default-constructed value, so every read runs against a null
// object. The expected message is built from the type's registered class name.
template <class T, class R>
NullRead ReadOf(R read) {
  return {T::TypeInfo.ClassName, [read] {
            T value;
            read(value);
          }};
}

TEST(ValuesNull, EveryTypedReadOfANullValueRaises) {
  // Every typed read of a null value raises "<class> is Null". For stream and Base64 values,
  // writing the text raises it too, and so does every listed accessor of date-times and durations.
  const auto value = [](auto& v) { v.Value(); };
  const std::vector<NullRead> reads = {
      ReadOf<TXWSDLString>(value),
      ReadOf<TXWSDLAnyURI>(value),
      ReadOf<TXWSDLToken>(value),
      ReadOf<TXWSDLTime>(value),
      ReadOf<TXWSDLDate>(value),
      ReadOf<TXWSDLBoolean>(value),
      ReadOf<TXWSDLInt>(value),
      ReadOf<TXWSDLInteger>(value),
      ReadOf<TXWSDLPositiveInteger>(value),
      ReadOf<TXWSDLLong>(value),
      ReadOf<TXWSDLDouble>(value),
      ReadOf<TXWSDLDecimal>(value),
      ReadOf<TXWSDLSingle>(value),
      ReadOf<TXWSDLFloat>(value),
      ReadOf<TXWSDLDateTime>([](TXWSDLDateTime& v) { v.AsGMTDateTime(); }),
      ReadOf<TXWSDLDateTime>([](TXWSDLDateTime& v) { v.AsLocalDateTime(); }),
      ReadOf<TXWSDLDuration>([](TXWSDLDuration& v) { v.Decode(); }),
      ReadOf<TXWSDLDuration>([](TXWSDLDuration& v) { v.AddToDateTime(0); }),
      ReadOf<TStrictDetailLevel>(value),
      ReadOf<TXWSDLStream>([](TXWSDLStream& v) { v.W3CStringValue(); }),
      ReadOf<TXWSDLBase64Binary>([](TXWSDLBase64Binary& v) { v.W3CStringValue(); }),
  };
  for (const NullRead& r : reads)
    EXPECT_EQ(MessageOf<EXWSDLError>(r.Read), std::string(r.ClassName) + " is Null") << r.ClassName;
}

TEST(ValuesNull, ClearMakesATypedValueNullAgain) {
  TXWSDLInt i;
  i.SetValue(3);
  i.ValueIsXML = true;
  // Clear also resets ValueIsXML, so a reused value loses that flag as well as its content.
  i.Clear();
  EXPECT_TRUE(i.IsNull());
  EXPECT_FALSE(i.ValueIsXML);
  EXPECT_EQ(MessageOf<EXWSDLError>([&] { i.Value(); }), "TXWSDLInt is Null");
}

}  // namespace
