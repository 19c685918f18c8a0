/*
 * Turns grid cell values into display text and sort keys. Numbers follow a display format of '0'
 * and '#' places. Dates may come as QDateTime, QDate, ISO text or a day count from 1899-12-30
 * whose fraction is the time of day. Yes/no values accept bool, "Y" and non-zero numbers.
 * GridDisplayText chooses the formatting by column kind and value names, and GridNumberKey gives a
 * comparable double that is NaN for blanks.
 */
#include "app/grid/grid_format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/grid/grid_texts.h"

namespace {

QString FixedDecimals(double value, int decimals, bool trimZeros, const QLocale& locale) {
  char buffer[64];
  // to_chars always writes '.', whatever the locale; it is swapped for the locale's point below.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
  const int point = text.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    if (trimZeros) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    // The test guards against trimming having removed the point itself.
    if (point < text.size()) text.replace(point, 1, locale.decimalPoint());
  }
  // A small negative value rounds to "-0.00", which trimming turns into "-0"; here it reads "0".
  if (text == QLatin1String("-0")) text = QStringLiteral("0");
  return text;
}

constexpr qint64 kJulianOf18991230 = 2415019;

}  // namespace

QString FormatGridNumber(double value, const QString& displayFormat, const QLocale& locale) {
  if (std::isnan(value)) return {};
  if (displayFormat.isEmpty()) {
    // Whole numbers under 1e15 get no grouping or point: 1234.0 gives "1234". Other values get 15
    // significant digits in the locale's form.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
    return locale.toString(value, 'g', 15);
  }
  const int point = displayFormat.indexOf(QLatin1Char('.'));
  // A format without a point rounds to an integer; "#" alone shows nothing for zero.
  if (point < 0) {
    const double whole = std::round(value);
    if (displayFormat == QLatin1String("#") && whole == 0) return {};
    return QString::number(static_cast<qint64>(whole));
  }
  const QString decimals = displayFormat.mid(point + 1);
  const int required = static_cast<int>(decimals.count(QLatin1Char('0')));
  const int optional = static_cast<int>(decimals.count(QLatin1Char('#')));
  // With only '0' places the digits are fixed: "0.00" with 2.5 gives "2.50" with the locale's
  // point.
  if (optional == 0) return FixedDecimals(value, required, false, locale);
  // With '#' places the value is trimmed, then padded back to the '0' count. For "0.0#", 3 gives
  // "3" and then "3.0", while 2.5 stays "2.5".
  QString text = FixedDecimals(value, required + optional, true, locale);
  if (required > 0) {
    const int sep = text.indexOf(locale.decimalPoint());
    const int have = sep < 0 ? 0 : static_cast<int>(text.size()) - sep - 1;
    if (sep < 0) text += locale.decimalPoint();
    text += QString(required - have > 0 ? required - have : 0, QLatin1Char('0'));
  }
  return text;
}

QDateTime GridDateTime(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
  bool ok = false;
  const double days = value.toDouble(&ok);
  // Values that cannot be read as numbers are parsed as ISO date text.
  if (!ok) return QDateTime::fromString(value.toString(), Qt::ISODate);
  const qint64 ms = std::llround(days * 86400000.0);
  qint64 day = ms / 86400000;
  // The remainder is folded into the day before, so -0.25 days (-21,600,000 ms) gives day -1 at
  // 64,800,000 ms, which is 1899-12-29 18:00.
  qint64 rest = ms % 86400000;
  if (rest < 0) {
    rest += 86400000;
    --day;
  }
  return QDateTime(QDate::fromJulianDay(kJulianOf18991230 + day), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

qint64 GridDayNumber(const QVariant& value) {
  // Doubles are floored directly; anything without a valid date gives the smallest qint64.
  if (value.typeId() == QMetaType::Double) return static_cast<qint64>(std::floor(value.toDouble()));
  const QDateTime dt = GridDateTime(value);
  return dt.isValid() ? dt.date().toJulianDay() - kJulianOf18991230 : std::numeric_limits<qint64>::min();
}

bool IsGridBlank(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return true;
  if (value.typeId() == QMetaType::QString) return value.toString().isEmpty();
  if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().isEmpty();
  return false;
}

bool GridYes(const QVariant& value) {
  if (IsGridBlank(value)) return false;
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    // Only "Y" in either case counts as yes; any other text is no.
    case QMetaType::QString: return value.toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    default: return value.toDouble() != 0;
  }
}

QString GridDateTimeText(const QDateTime& value, const QLocale& locale) {
  if (!value.isValid()) return {};
  // The formats are cached per thread and rebuilt only when the locale changes or before first
  // use.
  static thread_local QLocale cachedLocale(QLocale::c());
  static thread_local QString dateFormat, timeFormat;
  if (dateFormat.isEmpty() || cachedLocale != locale) {
    cachedLocale = locale;
    dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!dateFormat.contains(QStringLiteral("yyyy"))) dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    timeFormat = locale.timeFormat(QLocale::LongFormat);
    // The time zone placeholder 't' is dropped and the leftover spaces trimmed.
    timeFormat.remove(QLatin1Char('t'));
    timeFormat = timeFormat.trimmed();
  }
  const QString date = locale.toString(value.date(), dateFormat);
  // A value at midnight shows only its date.
  if (value.time() == QTime(0, 0)) return date;
  return date + QLatin1Char(' ') + locale.toString(value.time(), timeFormat);
}

QString GridDisplayText(const TGridColumn& column, const QVariant& raw, const QLocale& locale) {
  if (IsGridBlank(raw)) return {};
  switch (column.Kind) {
    case TGridKind::Number:
      // A number column with value names falls through to the name lookup below.
      if (!column.ValueNames.empty()) break;
      return FormatGridNumber(raw.toDouble(), column.DisplayFormat, locale);
    case TGridKind::YesNo: return GridText(GridYes(raw) ? GridTexts::Yes : GridTexts::No);
    case TGridKind::DateTime: return GridDateTimeText(GridDateTime(raw), locale);
    case TGridKind::Picture: return {};
    case TGridKind::Text:
    case TGridKind::Custom: break;
  }
  if (!column.ValueNames.empty()) {
    const auto it = column.ValueNames.find(raw.toLongLong());
    // The lookup uses the integer value; a value without a name shows its raw text.
    return it == column.ValueNames.end() ? raw.toString() : it->second;
  }
  return raw.toString();
}

double GridNumberKey(const TGridColumn& column, const QVariant& raw) {
  if (IsGridBlank(raw)) return std::numeric_limits<double>::quiet_NaN();
  switch (column.Kind) {
    case TGridKind::DateTime: {
      // Doubles keep their day count; other values become milliseconds since the epoch.
      if (raw.typeId() == QMetaType::Double) return raw.toDouble();
      const QDateTime dt = GridDateTime(raw);
      return dt.isValid() ? static_cast<double>(dt.toMSecsSinceEpoch()) : std::numeric_limits<double>::quiet_NaN();
    }
    case TGridKind::YesNo: return GridYes(raw) ? 1 : 0;
    default: {
      bool ok = false;
      const double d = raw.toDouble(&ok);
      // Text that is not a number gets NaN as its key.
      return ok ? d : std::numeric_limits<double>::quiet_NaN();
    }
  }
}
