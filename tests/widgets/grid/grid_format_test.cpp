/*
 * Checks the text that grid cells show under a German locale: numbers shaped by a format string
 * with a decimal comma, date-time values given as day numbers or as QDateTime, yes/no flags and
 * value-name lookups. The number cases are table-driven, and each TFormatCase names its own test
 * through the name generator at the end of the instantiation. The date and time cases also depend
 * on the local time zone that the test environment sets.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <string>

#include "widgets/grid/grid_format.h"
#include "platform/datetime.h"

namespace {

// One number case: Name becomes the test's name suffix, so it must be unique and a valid
// identifier, and Text is the exact expected output.
struct TFormatCase {
  const char* Name;
  double Value;
  const char* Format;
  const char* Text;
};

class NumberFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(NumberFormat, UsesTheGermanDecimalComma) {
  const TFormatCase& c = GetParam();
  EXPECT_EQ(FormatGridNumber(c.Value, QString::fromLatin1(c.Format), QLocale(QLocale::German, QLocale::Germany)).toStdString(), c.Text);
}

// "#" shows zero as empty, and "0.#" keeps one decimal only when it is not zero, so 99.46 becomes
// "99,5" and 100 becomes "100". With no format the value is shown as it is, with a comma. 2.675 is
// stored as a double just below 2.675, yet it is expected to give "2,68".
INSTANTIATE_TEST_SUITE_P(
    Grid, NumberFormat,
    testing::Values(TFormatCase{"TwoDecimals", 12.5, "0.00", "12,50"},
                    TFormatCase{"TwoDecimalsRoundHalfUp", 0.125, "0.00", "0,13"},
                    TFormatCase{"TwoDecimalsBinaryHalf", 2.675, "0.00", "2,68"},
                    TFormatCase{"TwoDecimalsBelowOne", 0.05, "0.00", "0,05"},
                    TFormatCase{"TwoDecimalsOfZero", 0, "0.00", "0,00"},
                    TFormatCase{"TwoDecimalsNegative", -3.1, "0.00", "-3,10"},
                    TFormatCase{"WholeNumber", 3, "#", "3"},
                    TFormatCase{"WholeNumberZeroIsEmpty", 0, "#", ""},
                    TFormatCase{"OptionalDecimalShown", 99.46, "0.#", "99,5"},
                    TFormatCase{"OptionalDecimalDropped", 100, "0.#", "100"},
                    TFormatCase{"NoFormatWhole", 1234, "", "1234"},
                    TFormatCase{"NoFormatFraction", 2.25, "", "2,25"}),
    [](const testing::TestParamInfo<TFormatCase>& info) { return std::string(info.param.Name); });

TEST(GridFormat, DateTimesAsDaysShowTheLocalDateAndTime) {
  const QLocale de(QLocale::German, QLocale::Germany);
  TGridColumn column;
  column.Kind = TGridKind::DateTime;
  // A day number holds the calendar day in its whole part and the time of day in its fraction, so
  // +0.5 shows 12:00:00, and a whole day number shows the date alone.
  const double day = platform::EncodeDateTime(2025, 12, 14);
  EXPECT_EQ(GridDisplayText(column, day + 0.5, de).toStdString(), "14.12.2025 12:00:00");
  EXPECT_EQ(GridDisplayText(column, day, de).toStdString(), "14.12.2025");
  // A QDateTime value is shown in the same way as the matching day number.
  EXPECT_EQ(GridDisplayText(column, QDateTime(QDate(2025, 12, 14), QTime(8, 30)), de).toStdString(), "14.12.2025 08:30:00");
  // GridDayNumber drops the time of day, so 0.99 of a day later is still the same calendar day.
  EXPECT_EQ(GridDayNumber(day + 0.99), GridDayNumber(QDate(2025, 12, 14)));
}

// The hour a clock change skips (Europe/Berlin on 31 March 2024, 02:00-03:00) belongs to no local
// time, yet a listing time worked out with the winter offset can fall into it: it shows as stored.
TEST(GridFormat, DateTimesInTheSkippedHourStillShow) {
  const QLocale de(QLocale::German, QLocale::Germany);
  TGridColumn column;
  column.Kind = TGridKind::DateTime;
  const double skipped = platform::EncodeDateTime(2024, 3, 31, 2, 30, 0);
  EXPECT_EQ(GridDisplayText(column, skipped, de).toStdString(), "31.03.2024 02:30:00");
}

TEST(GridFormat, YesNoAndLookups) {
  const QLocale de(QLocale::German, QLocale::Germany);
  TGridColumn yesNo;
  yesNo.Kind = TGridKind::YesNo;
  // The raw flags "Y" and "N" show as German words, and an empty value shows as empty text.
  EXPECT_EQ(GridDisplayText(yesNo, QStringLiteral("Y"), de).toStdString(), "Ja");
  EXPECT_EQ(GridDisplayText(yesNo, QStringLiteral("N"), de).toStdString(), "Nein");
  EXPECT_EQ(GridDisplayText(yesNo, QString(), de).toStdString(), "");
  TGridColumn lookup;
  lookup.Kind = TGridKind::Number;
  // ValueNames maps a raw value to a name, and that name is shown in place of the formatted
  // number.
  lookup.ValueNames = {{2, QStringLiteral("Auktion")}};
  EXPECT_EQ(GridDisplayText(lookup, 2, de).toStdString(), "Auktion");
}

}  // namespace
