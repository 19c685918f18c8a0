#include "sandbox/utc_time.h"

#include <gtest/gtest.h>

namespace sandbox {
namespace {

TEST(UtcTimeTest, FormatsAndParsesEbayInstants) {
  const UtcMillis t = MakeUtc(2024, 3, 5, 17, 4, 9, 120);
  EXPECT_EQ(FormatIsoUtc(t), "2024-03-05T17:04:09.120Z");
  EXPECT_EQ(ParseIsoUtc("2024-03-05T17:04:09.120Z"), t);
  EXPECT_EQ(ParseIsoUtc("2024-03-05T17:04:09Z"), t - 120);
  EXPECT_EQ(ParseIsoUtc("2024-03-05T17:04:09.1Z"), t - 20);
  EXPECT_EQ(FormatIsoUtc(MakeUtc(1999, 12, 31, 23, 59, 59, 999)), "1999-12-31T23:59:59.999Z");
  EXPECT_EQ(ParseIsoUtc("2024-02-29T00:00:00.000Z"), MakeUtc(2024, 2, 29));
}

// Unix milliseconds as every other clock counts them: the sandbox's time is a witness for the
// program's own date arithmetic and must agree with the rest of the world, not with the program.
TEST(UtcTimeTest, CountsFromTheUnixEpoch) {
  EXPECT_EQ(MakeUtc(1970, 1, 1), 0);
  EXPECT_EQ(FormatIsoUtc(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(MakeUtc(2024, 3, 5, 17, 4, 9, 120), 1709658249120);
  EXPECT_EQ(FormatIsoUtc(1709658249120), "2024-03-05T17:04:09.120Z");
  EXPECT_EQ(FormatIsoUtc(-1), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(ParseIsoUtc("2000-02-29T12:00:00Z"), 951825600000);
}

TEST(UtcTimeTest, RejectsWhatIsNoUtcInstant) {
  for (const char* text :
       {"", "2024-03-05", "2024-03-05T17:04:09.120", "2024-03-05 17:04:09Z", "2023-02-29T00:00:00Z",
        "2024-13-01T00:00:00Z", "2024-03-05T24:00:00Z", "2024-03-05T17:04:09.1234Z",
        "2024-03-05T17:04:09.Z", "2024-03-05T17:04:09.120Zx"})
    EXPECT_FALSE(ParseIsoUtc(text)) << text;
}

}  // namespace
}  // namespace sandbox
