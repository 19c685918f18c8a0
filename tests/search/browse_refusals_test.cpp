// The searches eBay's Browse API refuses, caught before the search.
#include <gtest/gtest.h>

#include <functional>

#include "case_name.h"
#include "qstring_printer.h"
#include "search/browse_refusals.h"

namespace {

// Change edits a default mask. TopLevel is what BrowseRefusal is told about the category. Focus
// names the control the refusal points to.
struct RefusalCase {
  const char* Name;
  std::function<void(TSearchMask&)> Change;
  bool TopLevel;
  const char* Headline;  // empty: the search goes ahead
  const char* Focus = "";
};

class BrowseRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Builds the mask, asks BrowseRefusal, and compares the headline and the focus control with the
// case.
TEST_P(BrowseRefusals, CatchWhatEbayWouldRefuse) {
  const RefusalCase& c = GetParam();
  TSearchMask m;
  c.Change(m);
  const auto refusal = BrowseRefusal(m, c.TopLevel);
  // The streamed refusal->Headline is evaluated only when the expectation fails, and that happens
  // only when a refusal is present.
  if (*c.Headline == '\0') {
    EXPECT_FALSE(refusal) << refusal->Headline.toStdString();
    return;
  }
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->Headline, QString::fromUtf8(c.Headline));
  EXPECT_EQ(refusal->FocusControl, QString::fromUtf8(c.Focus));
  // In every refusing case of this table, the controls are left enabled.
  EXPECT_TRUE(refusal->EnableControls);
}

// What the table shows: a seller alone is refused, but not with keywords or a subcategory. A
// top-level category needs keywords, and exclusions alone are no keywords there. A single word
// longer than 100 characters is refused unless a shorter word or a subcategory goes with it.
// Marketplace 13 is refused. CaseName turns each case's Name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowseRefusals,
    ::testing::Values(
        RefusalCase{"KeywordsGoAhead", [](TSearchMask& m) { m.SearchText = "lampe"; }, false, ""},
        RefusalCase{"SellerOnly", [](TSearchMask& m) { m.Seller = "anna"; }, false,
                    "Suche nur nach Verkäufer nicht möglich", "CbxSearchText"},
        RefusalCase{"SellerWithKeywordsGoesAhead", [](TSearchMask& m) { m.Seller = "anna"; m.SearchText = "x"; }, false, ""},
        RefusalCase{"SellerWithSubcategoryGoesAhead", [](TSearchMask& m) { m.Seller = "anna"; m.CategoryId = 9355; },
                    false, ""},
        RefusalCase{"TopLevelCategoryWithoutKeywords", [](TSearchMask& m) { m.CategoryId = 293; }, true,
                    "Hauptkategorie ohne Suchbegriff", "CbxSearchText"},
        RefusalCase{"TopLevelCategoryWithKeywordsGoesAhead", [](TSearchMask& m) { m.CategoryId = 293; m.SearchText = "x"; },
                    true, ""},
        RefusalCase{"Subcategory", [](TSearchMask& m) { m.CategoryId = 9355; }, false, ""},
        RefusalCase{"OnlyExclusions", [](TSearchMask& m) { m.SearchText = "-defekt -(rost,delle)"; }, false,
                    "Suche nur mit Ausschlüssen nicht möglich", "CbxSearchText"},
        RefusalCase{"OnlyAWordLongerThanQ", [](TSearchMask& m) { m.SearchText = QString(101, 'x') + " -defekt"; }, false,
                    "Suchbegriff zu lang", "CbxSearchText"},
        RefusalCase{"AWordLongerThanQBesideAShortOneGoesAhead",
                    [](TSearchMask& m) { m.SearchText = "lampe " + QString(101, 'x'); }, false, ""},
        RefusalCase{"AWordLongerThanQInASubcategoryGoesAhead",
                    [](TSearchMask& m) { m.SearchText = QString(101, 'x'); m.CategoryId = 9355; }, false, ""},
        RefusalCase{"OnlyExclusionsInASubcategoryGoAhead",
                    [](TSearchMask& m) { m.SearchText = "-defekt"; m.CategoryId = 9355; }, false, ""},
        RefusalCase{"OnlyExclusionsInATopLevelCategory",
                    [](TSearchMask& m) { m.SearchText = "-defekt"; m.CategoryId = 293; }, true,
                    "Hauptkategorie ohne Suchbegriff", "CbxSearchText"},
        RefusalCase{"India", [](TSearchMask& m) { m.SearchText = "x"; m.Plattform = 13; }, false,
                    "eBay Indien wird nicht mehr unterstützt", "CbxPlattform"}),
    [](const auto& info) { return CaseName(info.param.Name); });

}  // namespace
