/*
 * Checks small shared helpers: repeated text replacement, braced GUIDs, the temporary folder, log
 * lines, and how stored window bounds are clamped onto a fake desktop of two screens. The
 * parameterised suites name each case through the last argument of INSTANTIATE_TEST_SUITE_P, and
 * that name becomes part of the test name. The placement cases feed the result of UsableDesktop
 * straight into ClampFormRect, so both are checked against the same two-screen layout.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "../search/qstring_printer.h"
#include "shell/form_placement.h"
#include "shell/project_globals.h"

namespace {

struct ReplaceCase {
  const char* name;
  const char* text;
  const char* oldText;
  const char* newText;
  const char* expected;
};

class ReplaceRepeated : public ::testing::TestWithParam<ReplaceCase> {};

// The cases show that replacing repeats only while the text gets shorter. "abcabcabc" with "abc"
// deleted goes from 9 to 0 characters over several passes. "a-b" with "-" turned into "--" grows
// from 3 to 4 and stops after one pass, and an equal-length replacement also stops after one pass,
// so neither can loop forever.
TEST_P(ReplaceRepeated, ReplacesUntilNothingShrinks) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAllRepeated(QString::fromUtf8(c.text), QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText)),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceRepeated,
    ::testing::Values(ReplaceCase{"CollapsesRunsOfBlanks", "a  b     c        d", "  ", " ", "a b c d"},
                      ReplaceCase{"LeavesSingleBlanks", "a b c", "  ", " ", "a b c"},
                      ReplaceCase{"CaseSensitive", "aAaA", "aa", "a", "aAaA"},
                      ReplaceCase{"RemovesNestedOccurrences", "((((x))))", "()", "", "((((x))))"},
                      ReplaceCase{"DeletesRepeatedly", "abcabcabc", "abc", "", ""},
                      ReplaceCase{"LongerReplacementStopsAfterOnePass", "a-b", "-", "--", "a--b"},
                      ReplaceCase{"SameLengthStopsAfterOnePass", "a;b;c", ";", ",", "a,b,c"},
                      ReplaceCase{"EmptyPatternChangesNothing", "abc", "", "x", "abc"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(CreateGuidString, IsBracedUpperCaseAndNew) {
  // Eight, four, four, four and twelve hex digits, four dashes and two braces add up to the 38
  // characters checked below.
  const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
  const QString first = CreateGuidString();
  EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
  EXPECT_EQ(first.size(), 38);
  // A second call gives a different value, so the GUID is not cached.
  EXPECT_NE(CreateGuidString(), first);
}

TEST(GetTempDir, IsAnExistingFolderEndingInASlash) {
  const QString folder = GetTempDir();
  EXPECT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

struct LogCase {
  const char* name;
  int level;
  const char* tag;
};

class LogLineOf : public ::testing::TestWithParam<LogCase> {};

TEST_P(LogLineOf, CarriesProgramTagAndText) {
  // The prefix is the program's name, which for this binary is "shell_tests", followed by one
  // bracketed tag for each level from 0 to 4.
  const QString line = LogLine(GetParam().level, "Bild 17 fehlt");
  EXPECT_EQ(line, QStringLiteral("shell_tests %1 Bild 17 fehlt").arg(QString::fromUtf8(GetParam().tag)));
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLineOf,
                         ::testing::Values(LogCase{"Verbose", 0, "[VERBOSE]"}, LogCase{"Information", 1, "[INFORMATION]"},
                                           LogCase{"Warning", 2, "[WARNING]"}, LogCase{"Error", 3, "[ERROR]"},
                                           LogCase{"CriticalError", 4, "[CRITICAL ERROR]"}),
                         [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// -- Window placement over a fake desktop of two screens ----------------------------------------

// A 1920x1080 screen with a 40-pixel panel at the bottom, and a 1280x1024 screen to its left
// whose top lies 200 pixels higher and whose panel takes 30 pixels at the top.
const QList<TScreenArea> kTwoScreens = {
    {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
    {QRect(-1280, -200, 1280, 1024), QRect(-1280, -170, 1280, 994)},
};

// Left -1280 and top -170 come from the left screen's work area, while right 1920 and bottom 1040
// come from the main one. That gives 3200 by 1210, since -170 + 1210 = 1040. The union also covers
// corners that lie on neither screen.
TEST(UsableDesktop, SpansBothScreensUpToTheirWorkAreas) {
  EXPECT_EQ(UsableDesktop(kTwoScreens), QRect(QPoint(-1280, -170), QSize(1920 + 1280, 1040 + 170)));
}

TEST(UsableDesktop, OfOneScreenIsItsWorkArea) {
  EXPECT_EQ(UsableDesktop({kTwoScreens.first()}), QRect(0, 0, 1920, 1040));
}

struct ClampCase {
  const char* name;
  QRect stored;
  QRect expected;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, PullsTheStoredBoundsOntoTheDesktop) {
  const QSize current(800, 600);  // the window's size before the stored values were applied
  // A position past the left or top edge only moves the rectangle and keeps its size. A rectangle
  // running past the right or bottom takes the current width 800 or height 600 and is pushed in to
  // end at that edge. For example, 1500 + 1000 > 1920 gives width 800 at x = 1120.
  EXPECT_EQ(ClampFormRect(GetParam().stored, current, UsableDesktop(kTwoScreens)), GetParam().expected);
}

// "EndingExactlyAtTheCorner" ends at 920 + 1000 = 1920 and 340 + 700 = 1040, so a rectangle ending
// exactly at the edge counts as fitting. The detached case runs past both edges and gets both
// fallbacks.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Clamp,
    ::testing::Values(ClampCase{"InsideTheMainScreen", QRect(100, 50, 1000, 700), QRect(100, 50, 1000, 700)},
                      ClampCase{"OnTheLeftScreen", QRect(-1200, -100, 900, 600), QRect(-1200, -100, 900, 600)},
                      ClampCase{"BeyondTheLeftEdge", QRect(-3000, 100, 900, 600), QRect(-1280, 100, 900, 600)},
                      ClampCase{"AboveTheTop", QRect(100, -500, 900, 600), QRect(100, -170, 900, 600)},
                      ClampCase{"PastTheRightEdge", QRect(1500, 100, 1000, 700), QRect(1920 - 800, 100, 800, 700)},
                      ClampCase{"PastTheBottom", QRect(100, 700, 1000, 700), QRect(100, 1040 - 600, 1000, 600)},
                      ClampCase{"EndingExactlyAtTheCorner", QRect(920, 340, 1000, 700), QRect(920, 340, 1000, 700)},
                      ClampCase{"OnAScreenNoLongerAttached", QRect(4000, 2000, 1000, 700),
                                QRect(1920 - 800, 1040 - 600, 800, 600)}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

}  // namespace
