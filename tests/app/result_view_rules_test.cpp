/*
 * Checks three display rules of the result grid against a fixed clock and the German locale: the
 * countdown text of a row's end time, the cell style built from the recent flag, the time left and
 * the bid state, and the names of listing types. Each case builds a bare TResultRow, sets only the
 * fields the rule reads and compares the rule's output with the expected text or style.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "app/core/result_view_rules.h"
#include "platform/datetime.h"

namespace {

// A fixed now keeps every case independent of the real clock; end times are kNow plus a number of
// days, so 0.5 is twelve hours ahead.
const platform::TDateTime kNow = platform::EncodeDateTime(2026, 12, 13, 14, 0, 0);

struct TCountDownCase {
  const char* Name;
  std::optional<double> DaysLeft;  // EndTime - now; nullopt: no end time
  const char* Text;
};

class CountDownText : public testing::TestWithParam<TCountDownCase> {};

TEST_P(CountDownText, ShowsTheRemainingTime) {
  TResultRow row;
  // Without DaysLeft the row keeps no end time, and the expected text is empty.
  if (GetParam().DaysLeft) row.EndTime = kNow + *GetParam().DaysLeft;
  EXPECT_EQ(ViewCountDownGetDisplayText(row, kNow, QLocale(QLocale::German, QLocale::Germany)).toStdString(),
            GetParam().Text);
}

// The day prefix appears only from one full day on: 1.25 days gives "1T 06:00:00", 0.5 gives
// "12:00:00". 2 + 11045/86400 days is 2 days and 11045 s, that is 3 h 4 min 5 s. A tenth of a
// millisecond short of a day still reads as one day, while zero or a negative span reads
// "Beendet".
INSTANTIATE_TEST_SUITE_P(
    ResultView, CountDownText,
    testing::Values(TCountDownCase{"HalfADay", 0.5, "12:00:00"},
                    TCountDownCase{"ADayAndAQuarter", 1.25, "1T 06:00:00"},
                    TCountDownCase{"ExactlyOneDay", 1.0, "1T 00:00:00"},
                    TCountDownCase{"TwoDaysThreeHoursFourMinutesFiveSeconds", 2 + (3 * 3600 + 4 * 60 + 5) / 86400.0, "2T 03:04:05"},
                    TCountDownCase{"FiftyNineSeconds", 59 / 86400.0, "00:00:59"},
                    TCountDownCase{"JustBeforeADayRoundsToOneDay", 1.0 - 0.0001 / 86400.0, "1T 00:00:00"},
                    TCountDownCase{"EndingNow", 0.0, "Beendet"},
                    TCountDownCase{"Ended", -0.25, "Beendet"},
                    TCountDownCase{"NoEndTime", std::nullopt, ""}),
    [](const testing::TestParamInfo<TCountDownCase>& info) { return std::string(info.param.Name); });

struct TStyleCase {
  const char* Name;
  std::optional<double> DaysLeft;
  const char* Recent;
  std::optional<int> Bids;
  std::optional<double> CurrentPrice;
  bool BuyItNowCell;
  TResultStyle Style;
};

class ContentStyle : public testing::TestWithParam<TStyleCase> {};

TEST_P(ContentStyle, FollowsRecentSoonAndStrike) {
  const TStyleCase& c = GetParam();
  TResultRow row;
  if (c.DaysLeft) row.EndTime = kNow + *c.DaysLeft;
  row.RecentListing = c.Recent;
  row.BidCount = c.Bids;
  row.CurrentPrice = c.CurrentPrice;
  // The strike-out part depends on the cell, so the same row is styled differently in the
  // buy-it-now cell.
  EXPECT_EQ(ViewStylesGetContentStyle(row, c.BuyItNowCell, kNow), c.Style);
}

using S = TResultStyle;
// Soon means at most one day left, ended rows included. "Y" and "y" both mark a recent listing,
// and the three parts combine into one style. The strike-out needs bids above zero and a price
// above zero.
INSTANTIATE_TEST_SUITE_P(
    ResultView, ContentStyle,
    testing::Values(
        TStyleCase{"PlainListing", 3.0, "N", std::nullopt, std::nullopt, false, S::None},
        TStyleCase{"ADayAndAQuarterIsNotSoon", 1.25, "N", std::nullopt, std::nullopt, false, S::None},
        TStyleCase{"ExactlyOneDayIsSoon", 1.0, "N", std::nullopt, std::nullopt, false, S::cxStyleCountDown},
        TStyleCase{"EndedStaysRed", -2.0, "N", std::nullopt, std::nullopt, false, S::cxStyleCountDown},
        TStyleCase{"NoEndTimeIsNeverRed", std::nullopt, "N", std::nullopt, std::nullopt, false, S::None},
        TStyleCase{"RecentListing", 5.0, "Y", std::nullopt, std::nullopt, false, S::cxStyleRecentItem},
        TStyleCase{"RecentInLowerCase", 5.0, "y", std::nullopt, std::nullopt, false, S::cxStyleRecentItem},
        TStyleCase{"RecentAndSoon", 0.5, "Y", std::nullopt, std::nullopt, false, S::cxStyleRecentItemCountDown},
        TStyleCase{"ThreeBidsStrikeTheBuyItNowCell", 5.0, "N", 3, 1.00, true, S::cxStyleStrikeOut},
        TStyleCase{"ThreeBidsLeaveOtherCells", 5.0, "N", 3, 1.00, false, S::None},
        TStyleCase{"ZeroBidsDoNotStrike", 5.0, "N", 0, 1.00, true, S::None},
        TStyleCase{"NoBidsDoNotStrike", 5.0, "N", std::nullopt, 1.00, true, S::None},
        TStyleCase{"ZeroPriceDoesNotStrike", 5.0, "N", 3, 0.0, true, S::None},
        TStyleCase{"RecentStruckOut", 5.0, "Y", 3, 1.00, true, S::cxStyleRecentItemStrikeOut},
        TStyleCase{"SoonStruckOut", 0.5, "N", 3, 1.00, true, S::cxStyleCountDownStrikeOut},
        TStyleCase{"RecentSoonStruckOut", 0.5, "Y", 3, 1.00, true, S::cxStyleRecentItemCountDownStrikeOut}),
    [](const testing::TestParamInfo<TStyleCase>& info) { return std::string(info.param.Name); });

TEST(ResultView, ListingTypeNames) {
  EXPECT_EQ(ListingTypeName(1).toStdString(), "Shopartikel");
  EXPECT_EQ(ListingTypeName(4).toStdString(), "Auktion mit Sofortkauf");
  EXPECT_EQ(ListingTypeName(5).toStdString(), "Anzeige");
  // A type number without a name gives an empty text.
  EXPECT_TRUE(ListingTypeName(9).isEmpty());
}

}  // namespace
