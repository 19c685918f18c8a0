// Display texts of raw cell values, as the grid shows, filters and exports them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include "widgets/grid/grid_column.h"

// A number in a display format: "0.00" two decimals, "0.#" at most one, "#" whole without a
// zero (0 shows empty), "" as it comes; the locale gives the decimal separator. No grouping.
QString FormatGridNumber(double value, const QString& displayFormat, const QLocale& locale);

// A date-time value in the program's day count (a double as is; a QDateTime, QDate or ISO text
// converted), NaN when there is none.
double GridDays(const QVariant& value);
// The calendar date and the time of day of a date-time value, as stored (no time zone involved);
// false when there is none.
bool GridDateAndTime(const QVariant& value, QDate& date, QTime& time);
// The calendar day of a date-time value as a whole number of days (for grouping and filters).
qint64 GridDayNumber(const QVariant& value);

// Short date with a four-digit year and the long time without a time zone ("13.12.2026 14:05:00");
// the time is left out at midnight.
QString GridDateTimeText(QDate date, QTime time, const QLocale& locale);

// True for null values, invalid variants and empty texts.
bool IsGridBlank(const QVariant& value);

// The yes/no state of a value: "Y" (any case), true, or a non-zero number.
bool GridYes(const QVariant& value);

// The text of a raw value in a column (Custom columns: the caller uses the model's text).
QString GridDisplayText(const TGridColumn& column, const QVariant& raw, const QLocale& locale);

// The decimals a display format shows: "0.00" 2, "0.#" 1, "#" 0; -1 for "" (as it comes).
int GridFormatDecimals(const QString& displayFormat);

// A number as its column shows it, rounded to the decimals of the display format as the text is:
// a price stored as 17.490000000000002 is 17.49, the value of its text "17,49".
double GridShownNumber(const TGridColumn& column, double value);

// Appends a cell of the text export: a cell that a spreadsheet would read as a formula (it starts
// with "=", "+", "-" or "@"; a negative number excepted) gets an apostrophe before it, and tabs
// and line breaks inside become blanks, so that each row stays one line of cells.
void AppendGridExportCell(QString& text, const QString& cell);

// A number key of a raw value for sorting, grouping and comparisons (NaN when there is none);
// numbers count as shown (GridShownNumber).
double GridNumberKey(const TGridColumn& column, const QVariant& raw);
