/*
 * Tests two keystroke filters. AcceptPriceChar decides whether a price field takes a key, from the
 * typed character, the field's current text and the locale's decimal separator. AcceptDigitChar
 * does the same for fields that hold digits only. Both tables run as parameterised cases, and the
 * lambda turns each case's name into the test name.
 */
#include "search/typed_char_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One keystroke: the character typed, the text already in the field, and the locale's decimal
// separator.
struct TypedPriceCase {
  std::string name;
  char16_t typed;
  const char* fieldText;
  QChar separator;
  bool accepted;
};

class PriceCharTest : public ::testing::TestWithParam<TypedPriceCase> {};

TEST_P(PriceCharTest, AcceptsOnlyWhatAPriceMayHold) {
  const TypedPriceCase& c = GetParam();
  EXPECT_EQ(AcceptPriceChar(c.typed, QString::fromUtf8(c.fieldText), c.separator), c.accepted);
}

// Accepted: ASCII digits, the locale's separator while the field has none yet, backspace, and the
// copy, paste and cut control keys. Rejected: the other locale's separator, a second separator
// ("1,5" plus ','), other control characters such as 1 and 13, signs, blanks, and non-ASCII
// characters. "SeparatorAboveLatin1" shows that even the locale's own separator is refused when it
// lies above Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Table, PriceCharTest,
    ::testing::Values(TypedPriceCase{"Digit", u'7', "12", QChar(u','), true},
                      TypedPriceCase{"FirstComma", u',', "1", QChar(u','), true},
                      TypedPriceCase{"CommaIntoEmptyField", u',', "", QChar(u','), true},
                      TypedPriceCase{"SecondComma", u',', "1,5", QChar(u','), false},
                      TypedPriceCase{"FullStopInGermanLocale", u'.', "1", QChar(u','), false},
                      TypedPriceCase{"FullStopInEnglishLocale", u'.', "1", QChar(u'.'), true},
                      TypedPriceCase{"SecondFullStopInEnglishLocale", u'.', "1.5", QChar(u'.'), false},
                      TypedPriceCase{"CommaInEnglishLocale", u',', "1", QChar(u'.'), false},
                      TypedPriceCase{"DigitAfterTheSeparator", u'9', "1,5", QChar(u','), true},
                      TypedPriceCase{"Backspace", kCharBackspace, "1,5", QChar(u','), true},
                      TypedPriceCase{"CtrlC", kCharCtrlC, "1,5", QChar(u','), true},
                      TypedPriceCase{"CtrlV", kCharCtrlV, "1,5", QChar(u','), true},
                      TypedPriceCase{"CtrlX", kCharCtrlX, "1,5", QChar(u','), true},
                      TypedPriceCase{"CtrlA", 1, "1,5", QChar(u','), false},
                      TypedPriceCase{"Enter", 13, "1", QChar(u','), false},
                      TypedPriceCase{"Letter", u'a', "", QChar(u','), false},
                      TypedPriceCase{"Minus", u'-', "", QChar(u','), false},
                      TypedPriceCase{"Blank", u' ', "", QChar(u','), false},
                      TypedPriceCase{"EuroSign", u'€', "", QChar(u','), false},
                      TypedPriceCase{"SeparatorAboveLatin1", u'\u066B', "1", QChar(u'\u066B'), false},
                      TypedPriceCase{"FullwidthDigit", u'\uFF11', "", QChar(u','), false}),
    [](const ::testing::TestParamInfo<TypedPriceCase>& info) { return info.param.name; });

// One keystroke for a digit-only field; no field text or separator is involved.
struct DigitCase {
  std::string name;
  char16_t typed;
  bool accepted;
};

class DigitCharTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitCharTest, AcceptsDigitsAndEditingKeysOnly) {
  EXPECT_EQ(AcceptDigitChar(GetParam().typed), GetParam().accepted);
}

// The same editing keys as the price filter are accepted, but neither separator is. Control
// character 26 and the Arabic-Indic digit are refused.
INSTANTIATE_TEST_SUITE_P(Table, DigitCharTest,
                         ::testing::Values(DigitCase{"Zero", u'0', true}, DigitCase{"Nine", u'9', true},
                                           DigitCase{"Comma", u',', false}, DigitCase{"FullStop", u'.', false},
                                           DigitCase{"Letter", u'x', false}, DigitCase{"Blank", u' ', false},
                                           DigitCase{"Backspace", kCharBackspace, true},
                                           DigitCase{"CtrlC", kCharCtrlC, true}, DigitCase{"CtrlV", kCharCtrlV, true},
                                           DigitCase{"CtrlX", kCharCtrlX, true}, DigitCase{"CtrlZ", 26, false},
                                           DigitCase{"ArabicIndicDigit", u'\u0663', false}),
                         [](const ::testing::TestParamInfo<DigitCase>& info) { return info.param.name; });

}  // namespace
