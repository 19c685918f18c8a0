#include "search/typed_char_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PriceCase {
  std::string name;
  char16_t typed;
  const char* fieldText;
  QChar separator;
  bool accepted;
};

class PriceCharTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(PriceCharTest, AcceptsOnlyWhatAPriceMayHold) {
  const PriceCase& c = GetParam();
  EXPECT_EQ(AcceptPriceChar(c.typed, QString::fromUtf8(c.fieldText), c.separator), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PriceCharTest,
    ::testing::Values(PriceCase{"Digit", u'7', "12", QChar(u','), true},
                      PriceCase{"FirstComma", u',', "1", QChar(u','), true},
                      PriceCase{"CommaIntoEmptyField", u',', "", QChar(u','), true},
                      PriceCase{"SecondComma", u',', "1,5", QChar(u','), false},
                      PriceCase{"FullStopInGermanLocale", u'.', "1", QChar(u','), false},
                      PriceCase{"FullStopInEnglishLocale", u'.', "1", QChar(u'.'), true},
                      PriceCase{"SecondFullStopInEnglishLocale", u'.', "1.5", QChar(u'.'), false},
                      PriceCase{"CommaInEnglishLocale", u',', "1", QChar(u'.'), false},
                      PriceCase{"DigitAfterTheSeparator", u'9', "1,5", QChar(u','), true},
                      PriceCase{"Backspace", kCharBackspace, "1,5", QChar(u','), true},
                      PriceCase{"CtrlC", kCharCtrlC, "1,5", QChar(u','), true},
                      PriceCase{"CtrlV", kCharCtrlV, "1,5", QChar(u','), true},
                      PriceCase{"CtrlX", kCharCtrlX, "1,5", QChar(u','), true},
                      PriceCase{"CtrlA", 1, "1,5", QChar(u','), false},
                      PriceCase{"Enter", 13, "1", QChar(u','), false},
                      PriceCase{"Letter", u'a', "", QChar(u','), false},
                      PriceCase{"Minus", u'-', "", QChar(u','), false},
                      PriceCase{"Blank", u' ', "", QChar(u','), false},
                      PriceCase{"EuroSign", u'€', "", QChar(u','), false},
                      PriceCase{"SeparatorAboveLatin1", u'\u066B', "1", QChar(u'\u066B'), false},
                      PriceCase{"FullwidthDigit", u'\uFF11', "", QChar(u','), false}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return info.param.name; });

struct DigitCase {
  std::string name;
  char16_t typed;
  bool accepted;
};

class DigitCharTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitCharTest, AcceptsDigitsAndEditingKeysOnly) {
  EXPECT_EQ(AcceptDigitChar(GetParam().typed), GetParam().accepted);
}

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
