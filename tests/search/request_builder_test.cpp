/*
 * Checks how a TSearchMask becomes a Finding API FindItemsAdvanced request, and how the mask is
 * validated first. BuildFindItemsAdvancedRequest fills keywords, category, item filters, output
 * selectors, paging and buyer postal code from the mask, a global seller exclusion list, a fixed
 * now and a UTC bias. ValidateMask checks the mask against the same now and a locale, and returns
 * at most one failure: a headline, a control to focus, and whether controls are enabled.
 * SplitCommaText, HasSearchRestrictions and ResetMask are checked at the end.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <utility>
#include <vector>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "search/countries.h"
#include "search/request_builder.h"
#include "search/search_validation.h"

namespace {

using TFilters = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Returns each item filter as its name and value list, in request order, so a comparison catches a
// missing filter and a moved one alike.
TFilters Filters(const TeBayF_FindItemsAdvancedRequest& r) {
  TFilters out;
  for (TeBayF_ItemFilter* f : *r.itemFilter()) {
    std::vector<std::string> values;
    for (TeBayF_string* v : *f->value()) values.push_back(v->Value());
    out.emplace_back(f->_name()->Value(), values);
  }
  return out;
}

// 2024-03-05 18:04:09.120 local, one hour ahead of UTC (bias -60).
const platform::TDateTime kBuilderNow = platform::EncodeDateTime(2024, 3, 5, 18, 4, 9, 120);

// Pre-filling the keywords proves that the builder clears fields of a reused request: tests that
// expect no keywords would fail otherwise.
struct Built {
  TeBayF_FindItemsAdvancedRequest request;
  explicit Built(const TSearchMask& mask, QStringList global = {}) {
    request.keywords()->SetValue("left over from an earlier search");
    // The middle argument bundles the global exclusion list, the fixed now and the bias of -60
    // behind every UTC time below.
    BuildFindItemsAdvancedRequest(mask, {std::move(global), kBuilderNow, -60}, request);
  }
};

// Base mask for every test, with the first country label, Deutschland, chosen as country.
TSearchMask Mask() {
  TSearchMask m;
  m.CountryText = CountryLabel(0);
  return m;
}

TEST(RequestBuilder, CategoryOnlySearch) {
  TSearchMask m = Mask();
  m.CategoryId = 267;
  Built b(m);
  EXPECT_TRUE(b.request.keywords()->IsNull());
  ASSERT_EQ(b.request.categoryId()->Count(), 1);
  EXPECT_EQ(b.request.categoryId()->Get(0)->Value(), "267");
  // Without other criteria HideDuplicateItems is the only filter; every request built here carries
  // it.
  EXPECT_EQ(Filters(b.request), (TFilters{{"HideDuplicateItems", {"true"}}}));
  ASSERT_EQ(b.request.outputSelector()->Count(), 2);
  EXPECT_EQ(b.request.outputSelector()->Get(0)->Value(), "SellerInfo");
  EXPECT_EQ(b.request.outputSelector()->Get(1)->Value(), "StoreInfo");
  EXPECT_FALSE(b.request.descriptionSearch()->Value());
  // Paging is fixed at page 1 with 100 entries, and no postal code is sent when the mask has none.
  EXPECT_EQ(b.request.paginationInput()->entriesPerPage()->Value(), 100);
  EXPECT_EQ(b.request.paginationInput()->pageNumber()->Value(), 1);
  EXPECT_TRUE(b.request.buyerPostalCode()->IsNull());
}

TEST(RequestBuilder, SellersAndTheGlobalExclusionList) {
  TSearchMask m = Mask();
  m.Seller = "a;b";
  // Global entries are trimmed and blank ones dropped. The mask's sellers, split at ';', go into
  // Seller, and the global list into ExcludeSeller.
  Built b(m, {"  spam_shop ", "", "  ", "dropship24"});
  EXPECT_EQ(Filters(b.request), (TFilters{{"Seller", {"a", "b"}},
                                          {"ExcludeSeller", {"spam_shop", "dropship24"}},
                                          {"HideDuplicateItems", {"true"}}}));
}

TEST(RequestBuilder, TypoSearchWithoutKeywordsSendsNoKeywords) {
  TSearchMask m = Mask();
  m.Seller = "a";
  m.Tippfehler = true;
  // With only a seller there is no text to vary, so no keywords are sent even with Tippfehler set.
  EXPECT_TRUE(Built(m).request.keywords()->IsNull());
  m.SearchText = "abc";
  // With a search text, the keywords become variants of it joined by commas and wrapped in
  // parentheses.
  EXPECT_EQ(Built(m).request.keywords()->Value(),
            "(bc, bac, aabc, ac, acb, abbc, ab, abcc, sbc, anc, avc, abv, abx, aac, bbc, abb, acc, apc, abk)");
}

TEST(RequestBuilder, EveryFilterInItsOrder) {
  TSearchMask m = Mask();
  m.SearchText = "Hobbit";
  m.Seller = "s1";
  m.ExcludeSeller = "x1;;x2";
  m.TopRatedSellerOnly = true;
  m.FeedbackScoreMin = "50";
  m.LocatedIn = true;
  m.CountryText = "Österreich (AT)";
  m.IncludeDescription = true;
  m.ItemType = 2;
  m.SellerBusinessType = 2;
  m.ItemCondition = 1;
  m.BidRange = 7;
  m.PriceMin = "12,5";
  m.PriceMax = "100";
  m.MinQuantity = "2";
  m.MaxQuantity = "x";
  m.PayPal = true;
  m.FreeShipping = true;
  m.PostalCode = "10115";
  m.MaxDistance = "25";
  m.LocalPickUpOnly = true;
  m.BestOfferOnly = true;
  m.CategoryId = 1002;
  m.EndDate = 11;  // "1 Tag"
  Built b(m);
  EXPECT_EQ(b.request.keywords()->Value(), "Hobbit");
  EXPECT_TRUE(b.request.descriptionSearch()->Value());
  EXPECT_EQ(b.request.buyerPostalCode()->Value(), "10115");
  // ItemType 2 gives three listing types, SellerBusinessType 2 gives Business, ItemCondition 1
  // gives New, and BidRange 7 gives MinBids 11. The price 12,5 goes out as 12.5, and MaxQuantity
  // "x" adds no filter. The postal code travels as buyerPostalCode while MaxDistance is a filter.
  // For the end time, 18:04:09.120 local plus one day, less the bias hour, gives 17:04:09.120Z.
  EXPECT_EQ(Filters(b.request), (TFilters{
                                    {"Seller", {"s1"}},
                                    {"ExcludeSeller", {"x1"}},
                                    {"TopRatedSellerOnly", {"true"}},
                                    {"FeedbackScoreMin", {"50"}},
                                    {"LocatedIn", {"AT"}},
                                    {"ListingType", {"FixedPrice", "AuctionWithBIN", "StoreInventory"}},
                                    {"SellerBusinessType", {"Business"}},
                                    {"Condition", {"New"}},
                                    {"MinBids", {"11"}},
                                    {"MinPrice", {"12.5"}},
                                    {"MaxPrice", {"100"}},
                                    {"MinQuantity", {"2"}},
                                    {"PaymentMethod", {"PayPal"}},
                                    {"FreeShippingOnly", {"true"}},
                                    {"MaxDistance", {"25"}},
                                    {"LocalPickupOnly", {"true"}},
                                    {"BestOfferOnly", {"true"}},
                                    {"HideDuplicateItems", {"true"}},
                                    {"EndTimeTo", {"2024-03-06T17:04:09.120Z"}},  // one day on, in UTC
                                }));
}

TEST(RequestBuilder, TimeRange) {
  TSearchMask m = Mask();
  m.SearchText = "x";
  m.EndDate = kEndDateTimeRange;
  EXPECT_EQ(Filters(Built(m).request).size(), 1u);  // both fields empty: neither filter
  m.EndTimeFrom = platform::EncodeDateTime(2024, 3, 7, 10, 0, 0);
  // A From time alone adds EndTimeFrom after HideDuplicateItems; 10:00 local becomes 09:00Z under
  // the bias of -60.
  const TFilters filters = Filters(Built(m).request);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[1], (std::pair<std::string, std::vector<std::string>>{"EndTimeFrom", {"2024-03-07T09:00:00.000Z"}}));
}

TEST(RequestBuilder, BidRanges) {
  // The index is the BidRange value. 0 adds nothing, 1 to 5 give MaxBids 0, 1, 3, 5 and 10, and 6
  // to 9 give MinBids 2, 11, 21 and 31.
  const std::vector<TFilters> expected = {
      {}, {{"MaxBids", {"0"}}}, {{"MaxBids", {"1"}}}, {{"MaxBids", {"3"}}}, {{"MaxBids", {"5"}}},
      {{"MaxBids", {"10"}}}, {{"MinBids", {"2"}}}, {{"MinBids", {"11"}}}, {{"MinBids", {"21"}}}, {{"MinBids", {"31"}}}};
  for (int range = 0; range < static_cast<int>(expected.size()); ++range) {
    TSearchMask m = Mask();
    m.SearchText = "x";
    m.BidRange = range;
    TFilters filters = Filters(Built(m).request);
    filters.pop_back();  // HideDuplicateItems
    EXPECT_EQ(filters, expected[range]) << range;
  }
}

TEST(CommaText, SplitsTheStoredExclusionList) {
  // Plain items split at commas and also at blanks. Quoted items keep commas and blanks, and a
  // doubled quote inside stands for one quote.
  EXPECT_EQ(SplitCommaText("a,b"), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitCommaText("\"mit blank\",\"x,y\",\"sag \"\"hi\"\"\""),
            (QStringList{"mit blank", "x,y", "sag \"hi\""}));
  EXPECT_EQ(SplitCommaText("a b"), (QStringList{"a", "b"}));
  EXPECT_TRUE(SplitCommaText("").isEmpty());
}

// setup alters the valid base mask, and headline is the expected failure headline or null. focus
// names the control to receive focus, and enable is the expected EnableControls value.
struct Rule {
  const char* name;
  void (*setup)(TSearchMask&);
  const char* headline;  // null: valid
  const char* focus;
  bool enable;
};

// Relative to kBuilderNow, one lies a day later and one a day earlier, both at noon.
const platform::TDateTime kTomorrow = platform::EncodeDateTime(2024, 3, 6, 12, 0, 0);
const platform::TDateTime kYesterday = platform::EncodeDateTime(2024, 3, 4, 12, 0, 0);

class Validation : public ::testing::TestWithParam<Rule> {};

TEST_P(Validation, RulesInOrder) {
  const Rule& rule = GetParam();
  TSearchMask m = Mask();
  // The search text makes the base mask valid; each case then breaks one rule or checks that a
  // change stays valid.
  m.SearchText = "Hobbit";
  rule.setup(m);
  const auto failure = ValidateMask(m, kBuilderNow, QLocale(QLocale::German, QLocale::Germany));
  if (!rule.headline) {
    EXPECT_FALSE(failure.has_value()) << failure->Headline.toStdString();
    return;
  }
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->Headline, QString::fromUtf8(rule.headline));
  EXPECT_EQ(failure->FocusControl, QString::fromUtf8(rule.focus));
  EXPECT_EQ(failure->EnableControls, rule.enable);
}

// Only missing search input and time-range errors expect controls enabled; price and distance
// errors do not. A seller alone is enough, and past times matter only with kEndDateTimeRange.
// German prices take a decimal comma but no grouping. A postal code needs a valid distance.
INSTANTIATE_TEST_SUITE_P(
    Table, Validation,
    ::testing::Values(
        Rule{"Valid", [](TSearchMask&) {}, nullptr, "", false},
        Rule{"NothingToSearch", [](TSearchMask& m) { m.SearchText.clear(); }, "Ungenügende Eingabeparameter",
             "CbxSearchText", true},
        Rule{"SellerIsEnough", [](TSearchMask& m) { m.SearchText.clear(); m.Seller = "s"; }, nullptr, "", false},
        Rule{"FromInThePast", [](TSearchMask& m) { m.EndDate = kEndDateTimeRange; m.EndTimeFrom = kYesterday; },
             "Ungültiger Zeitbereich", "EdtEndTimeFrom", true},
        Rule{"ToInThePast", [](TSearchMask& m) { m.EndDate = kEndDateTimeRange; m.EndTimeTo = kYesterday; },
             "Ungültiger Zeitbereich", "EdtEndTimeTo", true},
        Rule{"ToBeforeFrom",
             [](TSearchMask& m) {
               m.EndDate = kEndDateTimeRange;
               // Adding 1 puts From after To, and the error is reported at the From field.
               m.EndTimeFrom = kTomorrow + 1;
               m.EndTimeTo = kTomorrow;
             },
             "Ungültiger Zeitbereich", "EdtEndTimeFrom", true},
        Rule{"PastRangeIgnoredWithoutZeitbereich", [](TSearchMask& m) { m.EndDate = 11; m.EndTimeFrom = kYesterday; },
             nullptr, "", false},
        Rule{"GermanPrice", [](TSearchMask& m) { m.PriceMin = "12,5"; }, nullptr, "", false},
        Rule{"BadMinPrice", [](TSearchMask& m) { m.PriceMin = "12a"; }, "Ungültiger Mindestpreis", "EdtPriceMin", false},
        Rule{"BadMaxPrice", [](TSearchMask& m) { m.PriceMax = "x"; }, "Ungültiger Maximalpreis", "EdtPriceMax", false},
        Rule{"GroupedMinPrice", [](TSearchMask& m) { m.PriceMin = "1.000"; }, "Ungültiger Mindestpreis", "EdtPriceMin",
             false},
        Rule{"GroupedMaxPriceWithDecimals", [](TSearchMask& m) { m.PriceMax = "1.000,50"; }, "Ungültiger Maximalpreis",
             "EdtPriceMax", false},
        Rule{"MinAboveMax", [](TSearchMask& m) { m.PriceMin = "20"; m.PriceMax = "10,5"; }, "Ungültiger Preisbereich",
             "EdtPriceMin", false},
        Rule{"BadDistance", [](TSearchMask& m) { m.PostalCode = "10115"; m.MaxDistance = "5km"; },
             "Ungültiger Umkreiseingabe", "EdtMaxDistance", false},
        Rule{"PostalCodeWithoutDistance", [](TSearchMask& m) { m.PostalCode = "10115"; }, "Fehlende PLZ oder Umkreis",
             "EdtMaxDistance", false},
        Rule{"BothEmptyIsValid", [](TSearchMask& m) { m.PostalCode.clear(); m.MaxDistance.clear(); }, nullptr, "", false}),
    [](const auto& info) { return info.param.name; });

// A price the validation accepts is sent as the very number it read, written with a point.
struct PriceCase {
  const char* name;
  QLocale::Language language;
  QLocale::Country country;
  const char* typed;
  bool accepted;
};

class PriceAsValidated : public ::testing::TestWithParam<PriceCase> {};

// An accepted price, read back from MinPrice with a point, must equal exactly what the locale read
// from the typed text.
TEST_P(PriceAsValidated, IsSentAsTheNumberTheCheckRead) {
  const PriceCase& c = GetParam();
  const QLocale locale(c.language, c.country);
  TSearchMask m = Mask();
  m.SearchText = "Hobbit";
  m.PriceMin = QString::fromUtf8(c.typed);
  const auto failure = ValidateMask(m, kBuilderNow, locale);
  ASSERT_EQ(!failure.has_value(), c.accepted) << (failure ? failure->Headline.toStdString() : "accepted");
  if (!c.accepted) return;
  Built b(m);
  const TFilters filters = Filters(b.request);
  // MinPrice comes first because the mask sets no filter that would precede it.
  ASSERT_EQ(filters.front().first, "MinPrice");
  bool ok = false;
  const double sent = QString::fromStdString(filters.front().second.at(0)).toDouble(&ok);  // C locale: a point
  ASSERT_TRUE(ok) << filters.front().second.at(0);
  EXPECT_EQ(sent, locale.toDouble(m.PriceMin));
}

// Grouped thousands are rejected in each locale shown, the Swiss apostrophe included, and so is a
// German text with a point as decimal mark.
INSTANTIATE_TEST_SUITE_P(
    Table, PriceAsValidated,
    ::testing::Values(PriceCase{"GermanDecimalComma", QLocale::German, QLocale::Germany, "12,5", true},
                      PriceCase{"GermanWhole", QLocale::German, QLocale::Germany, "1000", true},
                      PriceCase{"GermanGroupedThousand", QLocale::German, QLocale::Germany, "1.000", false},
                      PriceCase{"GermanGroupedWithCents", QLocale::German, QLocale::Germany, "1.000,50", false},
                      PriceCase{"GermanPointAsDecimal", QLocale::German, QLocale::Germany, "12.5", false},
                      PriceCase{"EnglishDecimalPoint", QLocale::English, QLocale::UnitedStates, "12.5", true},
                      PriceCase{"EnglishGroupedThousand", QLocale::English, QLocale::UnitedStates, "1,000", false},
                      PriceCase{"SwissGroupedThousand", QLocale::German, QLocale::Switzerland, "1’000", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchMask, RestrictionsAndReset) {
  TSearchMask m = Mask();
  m.SearchText = "Hobbit";
  m.BestOfferOnly = true;
  m.IncludeDescription = true;
  m.LocatedIn = true;
  m.Plattform = 3;
  // BestOfferOnly, IncludeDescription, LocatedIn and Plattform do not count as restrictions; a
  // minimum price does.
  EXPECT_FALSE(HasSearchRestrictions(m));
  m.PriceMin = "5";
  EXPECT_TRUE(HasSearchRestrictions(m));
  m.Tippfehler = true;
  // With false, ResetMask keeps the search text and Plattform but clears Tippfehler and the
  // restrictions; with true the search text goes too.
  ResetMask(m, false);
  EXPECT_EQ(m.SearchText, "Hobbit");
  EXPECT_EQ(m.Plattform, 3);
  EXPECT_FALSE(m.Tippfehler);
  EXPECT_TRUE(m.PriceMin.isEmpty());
  EXPECT_FALSE(HasSearchRestrictions(m));
  ResetMask(m, true);
  EXPECT_TRUE(m.SearchText.isEmpty());
}

}  // namespace
