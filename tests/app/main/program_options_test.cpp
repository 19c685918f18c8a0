// The command line of virelo: what is understood, and the German answer to what is not.
#include <gtest/gtest.h>

#include "app/main/program_options.h"
#include "case_name.h"

namespace {

// One row of the parse table: the arguments after the program name and the fields expected in
// TProgramOptions. The search is optional, so a missing text stays distinct from an empty one.
struct OptionsCase {
  const char* name;
  QStringList arguments;  // after the program
  QString screenshot;
  std::optional<QString> search;
  bool help;
  QString error;
};

class ParsesOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ParsesOptions, AsWritten) {
  const OptionsCase& c = GetParam();
  // The program name is put in front, so the arguments start at index 1 as they would in a real
  // argv.
  const TProgramOptions o = ParseProgramOptions(QStringList{QStringLiteral("virelo")} + c.arguments);
  EXPECT_EQ(o.ScreenshotFile, c.screenshot);
  EXPECT_EQ(o.SearchText, c.search);
  EXPECT_EQ(o.Help, c.help);
  EXPECT_EQ(o.Error, c.error);
}

// Values may follow with a space or with '='. The order does not matter, and a value after
// --search is taken even if it starts with '-'. A missing or empty screenshot value is an error.
// --search without --screenshot is an error but still fills in the text, and an unknown option or
// a stray word is named in its error.
INSTANTIATE_TEST_SUITE_P(
    Table, ParsesOptions,
    ::testing::Values(
        OptionsCase{"Nothing", {}, "", std::nullopt, false, ""},
        OptionsCase{"Screenshot", {"--screenshot", "a.png"}, "a.png", std::nullopt, false, ""},
        OptionsCase{"ScreenshotWithEquals", {"--screenshot=/tmp/b.png"}, "/tmp/b.png", std::nullopt, false, ""},
        OptionsCase{"ScreenshotAndSearch", {"--screenshot", "a.png", "--search", "Fernseher rot"}, "a.png",
                    QStringLiteral("Fernseher rot"), false, ""},
        OptionsCase{"SearchFirst", {"--search=Kinderwagen", "--screenshot", "a.png"}, "a.png",
                    QStringLiteral("Kinderwagen"), false, ""},
        OptionsCase{"SearchForAnOptionLookingText", {"--screenshot", "a.png", "--search", "-zzqxj"}, "a.png",
                    QStringLiteral("-zzqxj"), false, ""},
        OptionsCase{"Help", {"--help"}, "", std::nullopt, true, ""},
        OptionsCase{"ShortHelp", {"-h"}, "", std::nullopt, true, ""},
        OptionsCase{"ScreenshotWithoutFile", {"--screenshot"}, "", std::nullopt, false,
                    "Der Option --screenshot fehlt ihr Wert."},
        OptionsCase{"ScreenshotWithEmptyFile", {"--screenshot="}, "", std::nullopt, false,
                    "Der Option --screenshot fehlt ihr Wert."},
        OptionsCase{"SearchWithoutScreenshot", {"--search", "Fernseher"}, "", QStringLiteral("Fernseher"), false,
                    "Die Option --search gilt nur zusammen mit --screenshot."},
        OptionsCase{"Unknown", {"--bunt"}, "", std::nullopt, false, "Unbekannte Angabe: --bunt"},
        OptionsCase{"StrayWord", {"Fernseher"}, "", std::nullopt, false, "Unbekannte Angabe: Fernseher"}),
    [](const auto& info) { return CaseName(info.param.name); });

struct EarlyCase {
  const char* name;
  QStringList arguments;
  bool early;
};

class AnswersEarly : public ::testing::TestWithParam<EarlyCase> {};

// The answer is true for --help, -h or --version, even among Qt's own options such as -platform
// offscreen. A screenshot or no arguments at all gives false.
TEST_P(AnswersEarly, OnlyForHelpAndVersion) {
  const EarlyCase& c = GetParam();
  EXPECT_EQ(AsksForHelpOrVersion(QStringList{QStringLiteral("virelo")} + c.arguments), c.early);
}

INSTANTIATE_TEST_SUITE_P(Table, AnswersEarly,
                         ::testing::Values(EarlyCase{"Help", {"--help"}, true}, EarlyCase{"Version", {"--version"}, true},
                                           EarlyCase{"BesideQtOptions", {"-platform", "offscreen", "-h"}, true},
                                           EarlyCase{"Screenshot", {"--screenshot", "a.png"}, false},
                                           EarlyCase{"Nothing", {}, false}),
                         [](const auto& info) { return CaseName(info.param.name); });

// The help names each option with its value name. It also lists the manual, the help and the
// settings file on lines whose labels are padded so that the paths line up.
TEST(ProgramHelp, NamesEveryOptionAndWhereTheManualAndSettingsAre) {
  const QString help = ProgramHelpText(QStringLiteral("/opt/v/share/virelo/"), QStringLiteral("/home/u/.config/Virelo/Virelo.ini"));
  for (const char* option : {"--help", "--version", "--screenshot DATEI", "--search TEXT"})
    EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
  // The file name follows the folder's trailing slash directly, so the folder is passed with its
  // slash.
  EXPECT_TRUE(help.contains(QStringLiteral("Handbuch:      /opt/v/share/virelo/virelo.pdf\n")));
  EXPECT_TRUE(help.contains(QStringLiteral("Hilfe:         /opt/v/share/virelo/virelo.html\n")));
  EXPECT_TRUE(help.contains(QStringLiteral("Einstellungen: /home/u/.config/Virelo/Virelo.ini\n")));
}

}  // namespace
