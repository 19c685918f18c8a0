/*
 * Tests TDateTimeField under the German locale: it starts empty, shows its value as day, month,
 * year and time, reads typed text both on Commit and while typing, keeps its value for impossible
 * dates, and offers a popup with calendar, time editor and Now, Clear and Ok buttons. The fixture
 * builds a fresh field per test, and TypeAndLeave clears the text, types it key by key and calls
 * Commit in place of leaving the field. Values are compared as whole milliseconds through Ms, so
 * values meaning the same minute compare equal.
 */
#include "app/main/date_time_field.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

#include <chrono>
#include <ctime>

#include "../../search/qstring_printer.h"

namespace {

// The field gets its locale here, so the expected texts do not depend on the machine's locale.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Moments compared in whole milliseconds, as the program counts them.
int64_t Ms(platform::TDateTime value) { return platform::DateTimeToMilliseconds(value); }

// The witness of "now": the C library's local time, not Qt's.
std::tm LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's struct, giving a witness of the local time that does not go
  // through Qt.
  localtime_r(&now, &local);
  return local;
}

class DateFieldTest : public ::testing::Test {
 protected:
  DateFieldTest() : Field(nullptr, kGerman) {}

  void TypeAndLeave(const QString& text) {
    Field.Edit()->clear();
    QTest::keyClicks(Field.Edit(), text);
    Field.Commit();
  }

  // Popup buttons are looked up by object name; a renamed button yields null and the click fails.
  QPushButton* Button(const char* name) const { return Field.Popup()->findChild<QPushButton*>(name); }

  TDateTimeField Field;
};

TEST_F(DateFieldTest, StartsEmpty) {
  EXPECT_TRUE(Field.IsEmpty());
  // An empty field reads as value 0.
  EXPECT_EQ(Field.Value(), 0);
  EXPECT_EQ(Field.Edit()->text(), "");
}

TEST_F(DateFieldTest, ShowsItsValueInTheGermanForm) {
  Field.SetValue(platform::EncodeDateTime(2030, 3, 5, 17, 4));
  // Day and month are zero-padded and no seconds are shown.
  EXPECT_EQ(Field.Edit()->text(), "05.03.2030 17:04");
}

struct TypedCase {
  const char* name;
  const char* typed;
  int year, month, day, hour, minute;
};

class TypedDate : public DateFieldTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedDate, ReadsInTheLocalesForm) {
  const TypedCase& c = GetParam();
  TypeAndLeave(QString::fromUtf8(c.typed));
  EXPECT_EQ(Ms(Field.Value()), Ms(platform::EncodeDateTime(c.year, c.month, c.day, c.hour, c.minute)));
}

// Seconds are accepted and dropped, a date alone means midnight, and one-digit day, month and hour
// are read.
INSTANTIATE_TEST_SUITE_P(Table, TypedDate,
                         ::testing::Values(TypedCase{"Full", "24.12.2030 18:05", 2030, 12, 24, 18, 5},
                                           TypedCase{"WithSeconds", "24.12.2030 18:05:00", 2030, 12, 24, 18, 5},
                                           TypedCase{"DateOnlyIsMidnight", "24.12.2030", 2030, 12, 24, 0, 0},
                                           TypedCase{"ShortDayAndMonth", "1.2.2031 9:30", 2031, 2, 1, 9, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateFieldTest, UnreadableTextKeepsTheValue) {
  Field.SetValue(platform::EncodeDateTime(2030, 3, 5, 17, 4));
  // 31 February does not exist, so both the old value and its text come back.
  TypeAndLeave("31.02.2030");
  EXPECT_EQ(Ms(Field.Value()), Ms(platform::EncodeDateTime(2030, 3, 5, 17, 4)));
  EXPECT_EQ(Field.Edit()->text(), "05.03.2030 17:04");
}

TEST_F(DateFieldTest, EmptiedTextEmptiesTheField) {
  Field.SetValue(platform::EncodeDateTime(2030, 3, 5, 17, 4));
  TypeAndLeave("");
  EXPECT_TRUE(Field.IsEmpty());
}

TEST_F(DateFieldTest, AFullyTypedDateCountsBeforeTheFieldIsLeft) {
  QSignalSpy changes(&Field, &TDateTimeField::ValueChanged);
  QTest::keyClicks(Field.Edit(), "24.12.2030 18:05");
  EXPECT_EQ(Ms(Field.Value()), Ms(platform::EncodeDateTime(2030, 12, 24, 18, 5)));
  // At least one signal rather than an exact count, since keystrokes before the text is complete
  // are not pinned down.
  EXPECT_GE(changes.count(), 1);
}

TEST_F(DateFieldTest, CalendarShowsWeekNumbers) {
  EXPECT_EQ(Field.Calendar()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
  EXPECT_EQ(Field.Calendar()->firstDayOfWeek(), Qt::Monday);
  Field.SetValue(platform::EncodeDateTime(2030, 3, 5, 17, 4));
  Field.show();
  Field.ShowPopup();
  EXPECT_EQ(Field.Calendar()->selectedDate(), QDate(2030, 3, 5));
  // Set VIRELO_SCREENSHOTS to a folder to save a picture of the opened popup.
  if (const QString folder = qEnvironmentVariable("VIRELO_SCREENSHOTS"); !folder.isEmpty())
    Field.Popup()->grab().save(QDir(folder).filePath("date_time_popup.png"));
}

TEST_F(DateFieldTest, NowButtonSetsTheCurrentTime) {
  Field.show();
  Field.ShowPopup();
  ASSERT_TRUE(Field.Popup()->isVisible());
  const std::tm before = LocalNow();
  QTest::mouseClick(Button("BtnNow"), Qt::LeftButton);
  const std::tm after = LocalNow();
  const platform::DateTimeParts p = platform::DecodeDateTime(Field.Value());
  EXPECT_FALSE(Field.Popup()->isVisible());
  EXPECT_EQ(p.Year, before.tm_year + 1900);
  EXPECT_EQ(p.Month, before.tm_mon + 1);
  EXPECT_EQ(p.Day, before.tm_mday);
  // The minutes of the day must lie between the readings taken just before and just after the
  // click.
  EXPECT_TRUE(p.Hour * 60 + p.Minute >= before.tm_hour * 60 + before.tm_min &&
              p.Hour * 60 + p.Minute <= after.tm_hour * 60 + after.tm_min);
}

TEST_F(DateFieldTest, ClearButtonEmptiesTheField) {
  Field.SetValue(platform::EncodeDateTime(2030, 3, 5, 17, 4));
  Field.show();
  Field.ShowPopup();
  QTest::mouseClick(Button("BtnClear"), Qt::LeftButton);
  EXPECT_TRUE(Field.IsEmpty());
  EXPECT_EQ(Field.Edit()->text(), "");
}

TEST_F(DateFieldTest, CalendarChoiceTakesTheDayAndTheTime) {
  Field.show();
  // Alt+Down opens the popup from the text field.
  QTest::keyClick(Field.Edit(), Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(Field.Popup()->isVisible());
  Field.Calendar()->setSelectedDate(QDate(2031, 7, 14));
  // The popup's time editor is found by type, so the popup is expected to hold just this one.
  Field.Popup()->findChild<QTimeEdit*>()->setTime(QTime(8, 15));
  QTest::mouseClick(Button("BtnOk"), Qt::LeftButton);
  EXPECT_EQ(Ms(Field.Value()), Ms(platform::EncodeDateTime(2031, 7, 14, 8, 15)));
  EXPECT_FALSE(Field.Popup()->isVisible());
}

TEST_F(DateFieldTest, ADisabledFieldOpensNoCalendar) {
  Field.show();
  Field.setEnabled(false);
  // On a disabled field the request to open the popup is ignored.
  Field.ShowPopup();
  EXPECT_FALSE(Field.Popup()->isVisible());
}

}  // namespace
