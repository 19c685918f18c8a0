// Every test program sets its environment itself, whether ctest, scripts/test or a developer
// starts it: German local time, a UTF-8 C locale and a Qt platform that needs no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "<unset>";
}

TEST(TestEnvironment, IsSetByTheTestProgramItself) {
  EXPECT_EQ(Variable("TZ"), "Europe/Berlin");
  EXPECT_EQ(Variable("LC_ALL"), "C.UTF-8");
  EXPECT_EQ(Variable("QT_QPA_PLATFORM"), "offscreen");
}

TEST(TestEnvironment, LocalTimeIsGermanTime) {
  // 2024-07-01 12:00 UTC is 14:00 summer time, 2024-01-15 12:00 UTC 13:00 winter time.
  for (const auto& [utc, hour] : {std::pair<std::time_t, int>{1719835200, 14}, {1705320000, 13}}) {
    std::tm local{};
    ASSERT_NE(localtime_r(&utc, &local), nullptr);
    EXPECT_EQ(local.tm_hour, hour) << utc;
  }
}

}  // namespace
