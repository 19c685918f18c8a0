/*
 * Turns raw cell values into the texts and number keys that the grid shows, sorts, filters and
 * exports. Numbers are rounded half away from zero by ScaledRound and written digit by digit by
 * FixedDecimals, so FormatGridNumber and GridShownNumber agree on the shown value. Date-times go
 * through the platform day count in GridDays and are written with per-thread cached patterns.
 * GridDisplayText picks the formatter by column kind, GridNumberKey gives the comparable number,
 * and AppendGridExportCell prepares cells for the text export.
 */
#include "widgets/grid/grid_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "widgets/grid/grid_texts.h"
#include "shell/date_time_pattern.h"
#include "platform/datetime.h"

namespace {

// Repeated multiplication gives exact powers of ten for the small decimal counts of display
// formats; 0 decimals gives 1.
double PowerOfTen(int decimals) {
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return scale;
}

// value * 10^decimals rounded half away from zero (2,675 -> 268), as prices are read.
double ScaledRound(double value, double scale) {
  const double scaled = value * scale;
  // The small nudge lifts products that land just below a half over it: 2.675 * 100 is 267.4999…,
  // and with the nudge it rounds to 268.
  return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7));
}

// The locale's decimal separator, asked once per locale rather than for every cell.
QString DecimalPoint(const QLocale& locale) {
  // Thread-local, so each thread keeps its own cached locale and separator without locking; the
  // cache starts with the C locale.
  static thread_local QLocale cachedLocale(QLocale::c());
  static thread_local QString point = cachedLocale.decimalPoint();
  if (cachedLocale != locale) {
    cachedLocale = locale;
    point = locale.decimalPoint();
  }
  return point;
}

// Writes a number with a fixed count of decimals, rounded by ScaledRound.
QString FixedDecimals(double value, int decimals, bool trimZeros, const QLocale& locale) {
  // Trace for 3.5 with 2 decimals: rounded is 350, the buffer holds "000" and then "350", first
  // points at "3" and point at "50", which gives "3,50" in a comma locale.
  const double rounded = ScaledRound(value, PowerOfTen(decimals));
  // The digits of the rounded number, with a zero before the decimals at least (a double has at
  // most 309 whole digits).
  char local[400];
  std::string wide;
  const size_t room = static_cast<size_t>(decimals) + 1 + 320;
  // The stack buffer is used unless a very large decimal count needs more room, in which case a
  // heap string is used.
  char* const digits = room <= sizeof local ? local : (wide.resize(room), wide.data());
  // The leading zeros let a number with fewer digits than decimals borrow them: 0.05 with 2
  // decimals writes "5" after "000", and the text becomes "0,05".
  std::fill_n(digits, decimals + 1, '0');
  char* const start = digits + decimals + 1;
  // Writes the absolute value with no fraction, since rounded is already whole; the sign is added
  // separately.
  const auto result = std::to_chars(start, digits + room, std::fabs(rounded), std::chars_format::fixed, 0);
  const ptrdiff_t length = result.ptr - start;
  const char* first = length <= decimals ? result.ptr - decimals - 1 : start;
  const char* const point = result.ptr - decimals;
  const char* end = result.ptr;
  // Trailing zeros are dropped only when asked: "1,50" becomes "1,5", and a fraction that is all
  // zeros also loses its separator.
  if (trimZeros)
    while (end > point && end[-1] == '0') --end;
  QString text;
  text.reserve(static_cast<qsizetype>(end - first) + 2);
  // A value that rounds to zero, such as -0.001 with two decimals, gets no minus sign, because -0
  // is not below zero.
  if (rounded < 0) text += QLatin1Char('-');
  text += QLatin1StringView(first, point);
  if (end > point) {
    text += DecimalPoint(locale);
    text += QLatin1StringView(point, end);
  }
  return text;
}

// "-12", "-3,50": a negative number, which a spreadsheet reads as nothing but that number.
bool IsNegativeNumber(const QString& cell) {
  if (cell.size() < 2 || cell.front() != QLatin1Char('-')) return false;
  for (qsizetype i = 1; i < cell.size(); ++i) {
    const QChar c = cell[i];
    if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.')) return false;
  }
  // The loop alone would accept "-,5"; this check also requires a digit right after the minus.
  return cell[1].isDigit();
}

bool StartsFormula(const QString& cell) {
  if (cell.isEmpty()) return false;
  const QChar first = cell.front();
  // A leading minus starts a formula unless the whole cell is a negative number, so "-12" stays as
  // it is but "-A1" gets the apostrophe.
  if (first == QLatin1Char('-')) return !IsNegativeNumber(cell);
  return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('@');
}

}  // namespace

void AppendGridExportCell(QString& text, const QString& cell) {
  if (StartsFormula(cell)) text += QLatin1Char('\'');
  // The replacement scans only the appended cell, from this offset on, so the text already in the
  // buffer and the apostrophe are left untouched.
  const qsizetype from = text.size();
  text += cell;
  QChar* c = text.data() + from;
  for (QChar* const end = text.data() + text.size(); c != end; ++c)
    if (*c == QLatin1Char('\t') || *c == QLatin1Char('\n') || *c == QLatin1Char('\r')) *c = QLatin1Char(' ');
}

QString FormatGridNumber(double value, const QString& displayFormat, const QLocale& locale) {
  if (std::isnan(value)) return {};
  if (displayFormat.isEmpty()) {
    // Whole values below 1e15 print as plain integers with no separator or exponent; other values
    // use up to 15 significant digits in the locale.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    return locale.toString(value, 'g', 15);
  }
  const int point = displayFormat.indexOf(QLatin1Char('.'));
  // A format with no point rounds to a whole number; only the exact format "#" shows zero as
  // empty, while "0" prints 0.
  if (point < 0) {
    const double whole = std::round(value);
    if (displayFormat == QLatin1String("#") && whole == 0) return {};
    return QString::number(static_cast<qint64>(whole));
  }
  const QStringView decimals = QStringView(displayFormat).mid(point + 1);
  // Required places are the "0"s after the point and optional places the "#"s, so "0.0#" gives one
  // of each.
  const int required = static_cast<int>(decimals.count(QLatin1Char('0')));
  const int optional = static_cast<int>(decimals.count(QLatin1Char('#')));
  if (optional == 0) return FixedDecimals(value, required, false, locale);
  // Optional places are written in full, trimmed, then padded back to the required count: "0.0#"
  // writes 2 as "2,00", trims it to "2", and pads it to "2,0".
  QString text = FixedDecimals(value, required + optional, true, locale);
  if (required > 0) {
    const QString decimalPoint = DecimalPoint(locale);
    const int sep = text.indexOf(decimalPoint);
    const int have = sep < 0 ? 0 : static_cast<int>(text.size()) - sep - 1;
    if (sep < 0) text += decimalPoint;
    text += QString(required - have > 0 ? required - have : 0, QLatin1Char('0'));
  }
  return text;
}

double GridDays(const QVariant& value) {
  // Invalid and null variants give NaN, which callers test with isnan.
  if (!value.isValid() || value.isNull()) return std::numeric_limits<double>::quiet_NaN();
  QDateTime dt;
  switch (value.typeId()) {
    case QMetaType::QDateTime: dt = value.toDateTime(); break;
    case QMetaType::QDate: dt = QDateTime(value.toDate(), QTime(0, 0)); break;
    // Strings must be ISO date-times; any other text gives an invalid QDateTime and so NaN.
    case QMetaType::QString: dt = QDateTime::fromString(value.toString(), Qt::ISODate); break;
    default: {
      bool ok = false;
      // Other types, such as a double already in the day count, are taken as days when they
      // convert to double.
      const double days = value.toDouble(&ok);
      return ok ? days : std::numeric_limits<double>::quiet_NaN();
    }
  }
  if (!dt.isValid()) return std::numeric_limits<double>::quiet_NaN();
  const QDate d = dt.date();
  const QTime t = dt.time();
  platform::TDateTime days = 0;
  // When the platform cannot encode the parts, the result is NaN, as for a missing value.
  if (!platform::TryEncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}, days))
    return std::numeric_limits<double>::quiet_NaN();
  return days;
}

bool GridDateAndTime(const QVariant& value, QDate& date, QTime& time) {
  const double days = GridDays(value);
  if (std::isnan(days)) return false;
  const platform::DateTimeParts p = platform::DecodeDateTime(days);
  // Decoding the day count back gives strings, QDates and plain day counts the same path; parts
  // that form no valid QDate or QTime make the result false.
  date = QDate(p.Year, p.Month, p.Day);
  time = QTime(p.Hour, p.Minute, p.Second, p.MilliSecond);
  return date.isValid() && time.isValid();
}

qint64 GridDayNumber(const QVariant& value) {
  const double days = GridDays(value);
  // floor rather than truncation keeps a negative fractional day on its own calendar day; a
  // missing value gives the smallest qint64, which sorts below every other day number.
  return std::isnan(days) ? std::numeric_limits<qint64>::min() : static_cast<qint64>(std::floor(days));
}

bool IsGridBlank(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return true;
  // Among valid non-null values, only empty strings and empty byte arrays count as blank; a zero
  // number does not.
  if (value.typeId() == QMetaType::QString) return value.toString().isEmpty();
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().isEmpty();
  return false;
}

bool GridYes(const QVariant& value) {
  if (IsGridBlank(value)) return false;
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    // Texts other than "Y" in any case, "yes" included, count as no.
    case QMetaType::QString: return value.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    // Other types go by their double value: 0 is no, and any non-zero value is yes.
    default: return value.toDouble() != 0;
  }
}

QString GridDateTimeText(QDate date, QTime time, const QLocale& locale) {
  static thread_local QLocale cachedLocale(QLocale::c());
  static thread_local TDateTimePattern datePattern, timePattern;
  // The patterns are rebuilt only on a thread's first call, marked by the empty Format, or when
  // the locale changes.
  if (datePattern.Format().isEmpty() || cachedLocale != locale) {
    cachedLocale = locale;
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QStringLiteral("yyyy"))) dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removes the time-zone letter 't' from the long time format; the trim below drops the blank
    // it leaves.
    timeFormat.remove(QLatin1Char('t'));
    datePattern = TDateTimePattern(dateFormat, locale);
    timePattern = TDateTimePattern(timeFormat.trimmed(), locale);
  }
  QString text;
  text.reserve(20);
  datePattern.AppendDate(text, date);
  // Only an exact midnight drops the time; 00:00:00.001 still prints it.
  if (time == QTime(0, 0)) return text;
  text += QLatin1Char(' ');
  timePattern.AppendTime(text, time);
  return text;
}

QString GridDisplayText(const TGridColumn& column, const QVariant& raw, const QLocale& locale) {
  if (IsGridBlank(raw)) return {};
  switch (column.Kind) {
    case TGridKind::Number:
      // Number columns with ValueNames skip number formatting and fall through to the name lookup
      // below.
      if (!column.ValueNames.empty()) break;
      return FormatGridNumber(raw.toDouble(), column.DisplayFormat, locale);
    case TGridKind::YesNo: return GridText(GridYes(raw) ? GridTexts::Yes : GridTexts::No);
    case TGridKind::DateTime: {
      // Shown as stored: a local QDateTime would ask the system's time zone for every cell (a
      // file check each time) and would drop the times that a clock change skips.
      QDate date;
      QTime time;
      return GridDateAndTime(raw, date, time) ? GridDateTimeText(date, time, locale) : QString();
    }
    // Picture cells have no text.
    case TGridKind::Picture: return {};
    case TGridKind::Text:
    case TGridKind::Custom: break;
  }
  if (!column.ValueNames.empty()) {
    // The raw value is read as an integer key; a value with no name shows its raw text.
    const auto it = column.ValueNames.find(raw.toLongLong());
    return it == column.ValueNames.end() ? raw.toString() : it->second;
  }
  return raw.toString();
}

int GridFormatDecimals(const QString& displayFormat) {
  // Trace: "0.00" has its point at index 1 and a size of 4, giving 2; "#" has no point, giving 0.
  if (displayFormat.isEmpty()) return -1;
  const int point = displayFormat.indexOf(QLatin1Char('.'));
  return point < 0 ? 0 : static_cast<int>(displayFormat.size()) - point - 1;
}

double GridShownNumber(const TGridColumn& column, double value) {
  // Only plain number columns with a finite value are rounded; every other value passes through
  // unchanged.
  if (column.Kind != TGridKind::Number || !column.ValueNames.empty() || !std::isfinite(value)) return value;
  const int decimals = GridFormatDecimals(column.DisplayFormat);
  // An empty format means "as it comes", so the value is not rounded.
  if (decimals < 0) return value;
  const double scale = PowerOfTen(decimals);
  // Whole numbers divided by a power of ten: the double nearest to the decimal text shown.
  return ScaledRound(value, scale) / scale;
}

double GridNumberKey(const TGridColumn& column, const QVariant& raw) {
  if (IsGridBlank(raw)) return std::numeric_limits<double>::quiet_NaN();
  switch (column.Kind) {
    // Unlike GridDayNumber, this key keeps the fraction of the day, so times within a day still
    // sort.
    case TGridKind::DateTime: return GridDays(raw);
    case TGridKind::YesNo: return GridYes(raw) ? 1 : 0;
    default: {
      bool ok = false;
      const double d = raw.toDouble(&ok);
      // A value that does not convert to double gives NaN, the same as a blank.
      return ok ? GridShownNumber(column, d) : std::numeric_limits<double>::quiet_NaN();
    }
  }
}
