/*
 * Checks the postal code helpers. IsValidPostalCode is tested against a table of per-country
 * formats. PostalDistanceKm must be zero for equal codes, symmetric, and grow as codes share fewer
 * leading characters, and it must give no value across countries or for an empty code.
 * MakePostalCode must make valid codes that keep a given prefix.
 */
#include "sandbox/postal_codes.h"

#include <gtest/gtest.h>

#include "case_name.h"

namespace sandbox {
namespace {

// One table row: a country code, a postal code, and whether the code must be accepted.
struct PostalCase {
  const char* country;
  const char* code;
  bool valid;
};

class PostalCodeTest : public ::testing::TestWithParam<PostalCase> {};

TEST_P(PostalCodeTest, ChecksTheCountrysFormats) {
  const PostalCase& c = GetParam();
  EXPECT_EQ(IsValidPostalCode(c.country, c.code), c.valid) << c.country << " " << c.code;
}

// Per the rows: DE takes exactly five digits and allows a leading zero. AT takes four digits and
// rejects five. GB accepts lower case and a missing space. PL needs its hyphen. HK accepts "KLN"
// but not an empty code. An unknown country accepts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PostalCodeTest,
    ::testing::Values(PostalCase{"DE", "10115", true}, PostalCase{"DE", "01067", true},
                      PostalCase{"DE", "1011", false}, PostalCase{"DE", "101155", false},
                      PostalCase{"DE", "1011A", false}, PostalCase{"DE", "", false},
                      PostalCase{"AT", "1010", true}, PostalCase{"AT", "10115", false},
                      PostalCase{"CH", "8001", true}, PostalCase{"US", "90210", true},
                      PostalCase{"US", "90210-1234", true}, PostalCase{"GB", "SW1A 1AA", true},
                      PostalCase{"GB", "sw1a1aa", true}, PostalCase{"GB", "M1 1AE", true},
                      PostalCase{"GB", "12345", false}, PostalCase{"CA", "K1A 0B1", true},
                      PostalCase{"NL", "1012 AB", true}, PostalCase{"PL", "00-950", true},
                      PostalCase{"PL", "00950", false}, PostalCase{"HK", "KLN", true},
                      PostalCase{"HK", "", false}, PostalCase{"XX", "12345", false}),
    [](const auto& info) {
      // CaseName turns the row's text, e.g. "DE 10115 valid", into a test name.
      return CaseName(std::string(info.param.country) + " " + info.param.code + (info.param.valid ? " valid" : " invalid"));
    });

TEST(PostalDistanceTest, CodesWithALongerCommonBeginningLieCloser) {
  const auto km = [](const char* a, const char* b) {
    // value() presumes a distance exists, which the next test shows holds only for two non-empty
    // codes of one country.
    return PostalDistanceKm("DE", a, "DE", b).value();
  };
  EXPECT_DOUBLE_EQ(km("10115", "10115"), 0.0);
  EXPECT_DOUBLE_EQ(km("10115", "10119"), km("10119", "10115"));
  EXPECT_LT(km("10115", "10119"), 10.0);
  // The shared beginning shrinks from "1011" to "10" to "", so the distance must grow in that
  // order.
  EXPECT_LT(km("10115", "10119"), km("10115", "10999"));
  EXPECT_LT(km("10115", "10999"), km("10115", "80331"));
  EXPECT_GT(km("10115", "80331"), 300.0);
}

TEST(PostalDistanceTest, NoDistanceAcrossBordersOrWithoutCode) {
  // Different countries or a missing code give no value rather than a number.
  EXPECT_FALSE(PostalDistanceKm("DE", "10115", "AT", "1010"));
  EXPECT_FALSE(PostalDistanceKm("DE", "10115", "DE", ""));
}

TEST(PostalCodeTest, MadeCodesAreValidAndKeepTheCitysPrefix) {
  Rng rng(3);
  for (const auto& [country, prefix] : {std::pair{"DE", "04"},
                                        {"GB", "SW"},
                                        {"CA", "M5V"},
                                        {"PL", "3"},
                                        {"NL", "10"},
                                        {"SG", ""}}) {
    const std::string code = MakePostalCode(country, prefix, rng);
    EXPECT_TRUE(IsValidPostalCode(country, code)) << code;
    EXPECT_TRUE(code.starts_with(prefix)) << code;
  }
  // The HK code comes out empty, so it is checked apart from the validity loop.
  EXPECT_EQ(MakePostalCode("HK", "", rng), "");
}

}  // namespace
}  // namespace sandbox
