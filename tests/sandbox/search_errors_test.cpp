/*
 * Checks that the tiny catalogue's search refuses bad input with a numbered error, a message and
 * no items, and that it accepts the near-valid input placed beside each bad case. A fixture helper
 * runs a request and insists on that error-with-empty-items shape. A parameterised table maps one
 * malformed filter value to the error id it must give on its own. Separate tests pin down the
 * postal code, end time window, seller and category id checks, and which error wins when several
 * inputs are wrong at once.
 */
#include <gtest/gtest.h>

#include "tests/sandbox/tiny_catalogue.h"

namespace sandbox {
namespace {

using testing::kTinyNow;
using testing::TinyCatalogue;
using testing::WithFilters;

class SearchErrorTest : public ::testing::Test {
 protected:
  // Fails the test unless the outcome has an error and no items. When no error came it returns a
  // default SearchError rather than calling value(), so nothing throws and the caller's id and
  // message checks fail as well.
  SearchError ErrorOf(const SearchRequest& request) const {
    const SearchOutcome outcome = catalogue_.Search(request);
    EXPECT_TRUE(outcome.Error.has_value());
    EXPECT_TRUE(outcome.Items.empty());
    return outcome.Error.value_or(SearchError{});
  }
  SearchRequest WithPostalCode(std::string code) const {
    SearchRequest r;
    r.BuyerPostalCode = std::move(code);
    return r;
  }
  TinyCatalogue catalogue_;
};

TEST_F(SearchErrorTest, InvalidPostalCodeForTheMarketplacesCountryIs18) {
  // The refused codes are four and six digits, a letter O in place of a zero, a UK-style code and
  // a code with a trailing blank. The tiny catalogue's German sellers all use plain five-digit
  // codes.
  for (const char* code : {"1234", "123456", "1O115", "SW1A 1AA", "10115 "}) {
    const SearchError e = ErrorOf(WithPostalCode(code));
    EXPECT_EQ(e.ErrorId, 18) << code;
    EXPECT_EQ(e.Message, "Invalid postal code for specified country.");
  }
  // Five digits with a leading zero pass, so the check looks at the form of the code and not at a
  // numeric range.
  EXPECT_FALSE(catalogue_.Search(WithPostalCode("01067")).Error);
}

TEST_F(SearchErrorTest, InvalidEndTimeRangeIs24) {
  // An hour in the past is refused as either bound. A "from" that lies after the "to" is refused
  // even when both lie in the future.
  const std::string pastHour = FormatIsoUtc(kTinyNow - kHour);
  const std::string inOneDay = FormatIsoUtc(kTinyNow + kDay);
  const std::string inTwoDays = FormatIsoUtc(kTinyNow + 2 * kDay);
  EXPECT_EQ(ErrorOf(WithFilters({{"EndTimeFrom", {pastHour}}})).ErrorId, 24);
  EXPECT_EQ(ErrorOf(WithFilters({{"EndTimeTo", {pastHour}}})).ErrorId, 24);
  const SearchError reversed =
      ErrorOf(WithFilters({{"EndTimeFrom", {inTwoDays}}, {"EndTimeTo", {inOneDay}}}));
  EXPECT_EQ(reversed.ErrorId, 24);
  EXPECT_EQ(reversed.Message, "End time from value cannot be after end time to value.");
}

TEST_F(SearchErrorTest, EndTimeJustBeforeNowStillCountsAsNow) {
  // The client computes "now" a moment before the service reads the request.
  const std::string aMomentAgo = FormatIsoUtc(kTinyNow - 30 * kSecond);
  const std::string inOneDay = FormatIsoUtc(kTinyNow + kDay);
  EXPECT_FALSE(
      catalogue_.Search(WithFilters({{"EndTimeFrom", {aMomentAgo}}, {"EndTimeTo", {inOneDay}}}))
          .Error);
}

TEST_F(SearchErrorTest, UnknownSellerIs28AndNamesTheSeller) {
  // The known seller "oma_erna" comes first, so a single unknown name anywhere in the list is
  // enough to fail the search, and the message must quote that name.
  const SearchError e = ErrorOf(WithFilters({{"Seller", {"oma_erna", "no-such-seller"}}}));
  EXPECT_EQ(e.ErrorId, 28);
  EXPECT_NE(e.Message.find("no-such-seller"), std::string::npos) << e.Message;
  // The upper-case spelling of a known seller is accepted, so seller names compare without regard
  // to case.
  EXPECT_FALSE(catalogue_.Search(WithFilters({{"Seller", {"OMA_ERNA"}}})).Error);
}

// With both an unknown seller and an end time a day in the past, 28 comes back, so the seller
// check runs before the end-time check. Adding a bad postal code then gives 18, so the postal code
// check runs before both.
TEST_F(SearchErrorTest, FirstInvalidInputDecides) {
  SearchRequest r =
      WithFilters({{"Seller", {"nobody"}}, {"EndTimeTo", {FormatIsoUtc(kTinyNow - kDay)}}});
  EXPECT_EQ(ErrorOf(r).ErrorId, 28);
  r.BuyerPostalCode = "x";
  EXPECT_EQ(ErrorOf(r).ErrorId, 18);
}

// One row of the table: a single filter and the error id it must produce when it is the only
// input.
struct MalformedCase {
  ItemFilter filter;
  int errorId;
};

class MalformedValueTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedValueTest, GivesEbaysErrorForTheValue) {
  const TinyCatalogue catalogue;
  const SearchOutcome outcome = catalogue.Search(WithFilters({GetParam().filter}));
  // ASSERT ends the row before Error is dereferenced when no error came.
  ASSERT_TRUE(outcome.Error) << GetParam().filter.Name;
  EXPECT_EQ(outcome.Error->ErrorId, GetParam().errorId) << GetParam().filter.Name;
}

// Test names are taken from the filter name, so each Name must be unique in this table and a valid
// identifier. The empty value list for HideDuplicateItems shows that a missing value counts as
// malformed.
INSTANTIATE_TEST_SUITE_P(Table, MalformedValueTest,
                         ::testing::Values(MalformedCase{{"FreeShippingOnly", {"yes"}}, 13},
                                           MalformedCase{{"HideDuplicateItems", {}}, 13},
                                           MalformedCase{{"MinPrice", {"12,5"}}, 14},
                                           MalformedCase{{"MaxBids", {"zehn"}}, 14},
                                           MalformedCase{{"MaxDistance", {"5km"}}, 14},
                                           MalformedCase{{"EndTimeTo", {"morgen"}}, 12},
                                           MalformedCase{{"ListingType", {"Auktion"}}, 15},
                                           MalformedCase{{"Condition", {"Neu"}}, 10}),
                         [](const auto& info) { return info.param.filter.Name; });

TEST(CategoryIdErrorTest, UnknownOrMalformedCategoryIs3) {
  const TinyCatalogue catalogue;
  // The valid "110" comes first, so one bad id fails the whole request. The empty string is
  // refused like an unknown or non-numeric id.
  for (const char* id : {"999", "abc", ""}) {
    SearchRequest r;
    r.CategoryIds = {"110", id};
    const SearchOutcome outcome = catalogue.Search(r);
    ASSERT_TRUE(outcome.Error) << id;
    EXPECT_EQ(outcome.Error->ErrorId, 3);
    EXPECT_EQ(outcome.Error->Message, "Invalid category ID.");
  }
}

}  // namespace
}  // namespace sandbox
