/*
 * Turns a result row and the current local time into what the grid shows: the countdown text, one
 * of eight cell styles built from three independent flags, and the name of a listing-type code.
 * The StyleIs helpers test a single flag back out of a combined style.
 */
#include "app/core/result_view_rules.h"

#include <QTime>
#include <cmath>

#include "shell/date_time_pattern.h"

namespace {

// Milliseconds in one day; TDateTime differences are counted in days.
constexpr qint64 kMsPerDay = 86400000;

// Drops every 't' (Qt's time-zone field) from the locale's long time format, because a remaining
// time has no zone, then trims the space left behind.
QString LongTimeFormat(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return format.trimmed();
}

}  // namespace

// The end time minus now is a day count as a double. For example, 2.5 days gives 216000000 ms, so
// 2 whole days and 12:00:00, shown as "2T 12:00:00". The day prefix is left out when under one
// day.
QString ViewCountDownGetDisplayText(const TResultRow& row, platform::TDateTime nowLocal, const QLocale& locale) {
  if (!row.EndTime) return {};
  const double days = *row.EndTime - nowLocal;
  if (!(days > 0)) return QStringLiteral("Beendet");
  // Whole milliseconds first, so that the day count and the time of day never disagree.
  const qint64 ms = std::llround(days * static_cast<double>(kMsPerDay));
  const qint64 wholeDays = ms / kMsPerDay;
  const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % kMsPerDay));
  // The pattern is cached per thread and built again only on first use or when a different locale
  // is passed.
  static thread_local QLocale cachedLocale(QLocale::c());
  static thread_local TDateTimePattern pattern;
  if (pattern.Format().isEmpty() || cachedLocale != locale) {
    cachedLocale = locale;
    pattern = TDateTimePattern(LongTimeFormat(locale), locale);
  }
  QString text;
  text.reserve(16);
  if (wholeDays > 0) {
    text += QString::number(wholeDays);
    text += QLatin1String("T ");
  }
  pattern.AppendTime(text, time);
  return text;
}

// The three flags combine freely. For example, a recent row that ends within a day, in the
// Buy-It-Now cell with 3 bids and a price above 0, gives cxStyleRecentItemCountDownStrikeOut. A
// row with no end time is never soon.
TResultStyle ViewStylesGetContentStyle(const TResultRow& row, bool buyItNowCell, platform::TDateTime nowLocal) {
  // Only a one-character value of Y or y counts as recent; "YES" or an empty value does not.
  const bool recent = row.RecentListing.size() == 1 && (row.RecentListing[0] == 'Y' || row.RecentListing[0] == 'y');
  // Ended listings have a negative difference, so they stay red as well.
  const bool soon = row.EndTime && *row.EndTime - nowLocal <= 1.0;
  const bool strike = buyItNowCell && row.BidCount && *row.BidCount > 0 && row.CurrentPrice && *row.CurrentPrice > 0;
  if (recent && soon) return strike ? TResultStyle::cxStyleRecentItemCountDownStrikeOut : TResultStyle::cxStyleRecentItemCountDown;
  if (recent) return strike ? TResultStyle::cxStyleRecentItemStrikeOut : TResultStyle::cxStyleRecentItem;
  if (soon) return strike ? TResultStyle::cxStyleCountDownStrikeOut : TResultStyle::cxStyleCountDown;
  return strike ? TResultStyle::cxStyleStrikeOut : TResultStyle::None;
}

bool StyleIsRecent(TResultStyle s) {
  return s == TResultStyle::cxStyleRecentItem || s == TResultStyle::cxStyleRecentItemCountDown ||
         s == TResultStyle::cxStyleRecentItemStrikeOut || s == TResultStyle::cxStyleRecentItemCountDownStrikeOut;
}

bool StyleIsCountDown(TResultStyle s) {
  return s == TResultStyle::cxStyleCountDown || s == TResultStyle::cxStyleRecentItemCountDown ||
         s == TResultStyle::cxStyleCountDownStrikeOut || s == TResultStyle::cxStyleRecentItemCountDownStrikeOut;
}

bool StyleIsStrikeOut(TResultStyle s) {
  return s == TResultStyle::cxStyleStrikeOut || s == TResultStyle::cxStyleRecentItemStrikeOut ||
         s == TResultStyle::cxStyleCountDownStrikeOut || s == TResultStyle::cxStyleRecentItemCountDownStrikeOut;
}

// Any code outside 1 to 5 gives an empty name.
QString ListingTypeName(int code) {
  switch (code) {
    case 1: return QStringLiteral("Shopartikel");
    case 2: return QStringLiteral("Auktion");
    case 3: return QStringLiteral("Festpreis");
    case 4: return QStringLiteral("Auktion mit Sofortkauf");
    case 5: return QStringLiteral("Anzeige");
    default: return {};
  }
}
