// Which controls of the saved-search dialog are enabled.
#include "data/save_searches_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table-driven test: the dialog state passed to SaveSearchesEnabled and the four
// enabled flags expected back.
struct EnablingCase {
  const char* name;
  TSaveSearchesInput input;
  TSaveSearchesEnabled enabled;
};

// Lets googletest print a case by its name when a check fails, instead of dumping the struct's
// bytes.
void PrintTo(const EnablingCase& c, std::ostream* os) { *os << c.name; }

constexpr TDialogMode kLoad = TDialogMode::dmLoad;
constexpr TDialogMode kSave = TDialogMode::dmSave;

class SaveSearchesEnablingTest : public testing::TestWithParam<EnablingCase> {};

// In every listed case, the name field follows the save-new option in both modes, and "Löschen"
// follows the focused row. "Laden" is enabled only in load mode with a row. OK needs a name when
// saving new, and a row otherwise.
TEST_P(SaveSearchesEnablingTest, EnablesTheControls) {
  const TSaveSearchesEnabled e = SaveSearchesEnabled(GetParam().input);
  const TSaveSearchesEnabled& x = GetParam().enabled;
  // Each flag is compared on its own, so a failure names the control that differs.
  EXPECT_EQ(e.EdtTxt, x.EdtTxt);
  EXPECT_EQ(e.BtnOK, x.BtnOK);
  EXPECT_EQ(e.BtnLoad, x.BtnLoad);
  EXPECT_EQ(e.BtnDelete, x.BtnDelete);
}

// Fields: mode, save-new selected, name empty, focused row -> name field, OK, "Laden", "Löschen".
INSTANTIATE_TEST_SUITE_P(
    Dialog, SaveSearchesEnablingTest,
    testing::Values(
        EnablingCase{"SaveNewWithAName", {kSave, true, false, false}, {true, true, false, false}},
        EnablingCase{"SaveNewWithoutAName", {kSave, true, true, true}, {true, false, false, true}},
        EnablingCase{"SaveNewWithANameAndARow", {kSave, true, false, true}, {true, true, false, true}},
        EnablingCase{"OverwriteWithARow", {kSave, false, true, true}, {false, true, false, true}},
        EnablingCase{"OverwriteWithoutARow", {kSave, false, false, false}, {false, false, false, false}},
        EnablingCase{"LoadWithARow", {kLoad, false, true, true}, {false, true, true, true}},
        EnablingCase{"LoadWithoutARow", {kLoad, false, true, false}, {false, false, false, false}},
        EnablingCase{"LoadKeepsTheNameFieldRuleOfTheOption", {kLoad, true, true, false}, {true, false, false, false}}),
    [](const testing::TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

// The two modes differ in window title and OK caption. The doubled '&' makes Qt show a literal
// ampersand rather than mark a keyboard shortcut.
TEST(SaveSearchesCaptions, NameTheModesAction) {
  EXPECT_EQ(SaveSearchesCaptions(kSave).Window.toStdString(), "Sucheinstellungen speichern");
  EXPECT_EQ(SaveSearchesCaptions(kSave).BtnOK.toStdString(), "Speichern");
  EXPECT_EQ(SaveSearchesCaptions(kLoad).Window.toStdString(), "Sucheinstellungen laden");
  EXPECT_EQ(SaveSearchesCaptions(kLoad).BtnOK.toStdString(), "Laden && Suchen");
}

}  // namespace
