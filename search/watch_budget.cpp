/*
 * Works out how many eBay calls per day the watched searches cost and whether that fits the
 * agent's share of the daily limit. WatchBudget adds up the requests per run of all searches and
 * multiplies the sum by the runs of a day. It then looks for the shortest interval that would fit
 * and, when the budget is exceeded, builds the German refusal. WatchRequestsPerRun gives the count
 * of a single search, and WatchBudgetText writes a result as one line.
 */
#include "search/watch_budget.h"

#include <QLocale>
#include <numeric>

#include "search/typo_variants.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Rounded up, since a part of an interval still starts a run: 15 minutes give 96 runs, 7 minutes
// give 1446 / 7 = 206.
long long RunsPerDay(int intervalMinutes) { return (kMinutesPerDay + intervalMinutes - 1) / intervalMinutes; }

// 5000 * 80 / 100 = 4000 calls.
long long Allowance() { return static_cast<long long>(kDailyCallLimit) * kBudgetPercent / 100; }

QString Count(long long n) { return QLocale(QLocale::German, QLocale::Germany).toString(n); }

QString RefusalText(const TWatchBudget& b, int intervalMinutes) {
  QString text = QStringLiteral(
                     "Die beobachteten Suchen brauchen bei einem Abstand von %1 Minuten %2 Abrufe am Tag. "
                     "eBay erlaubt einer Anwendung %3 Abrufe am Tag; Virelo nutzt davon höchstens %4 % (%5).")
                     .arg(Count(intervalMinutes), Count(b.CallsPerDay), Count(b.Limit))
                     .arg(kBudgetPercent)
                     .arg(Count(Allowance()));
  if (b.SufficientInterval > 0)
    text += QStringLiteral("\n\nWählen Sie einen Abstand von mindestens %1 Minuten.").arg(Count(b.SufficientInterval));
  else
    text += QStringLiteral("\n\nAuch bei einem Abstand von %1 Minuten wären es zu viele. Beobachten Sie weniger Suchen.")
                .arg(Count(kWatchIntervalMax));
  return text;
}

}  // namespace

TWatchBudget WatchBudget(const QList<int>& requestsPerRun, int intervalMinutes) {
  const long long requests = std::accumulate(requestsPerRun.begin(), requestsPerRun.end(), 0LL);
  TWatchBudget b;
  b.CallsPerDay = requests * RunsPerDay(intervalMinutes);
  // Scans upward, so the first interval that fits is the shortest: 50 requests allow at most 80
  // runs, and 18 minutes give exactly 80 while 17 give 85.
  for (int minutes = kWatchIntervalMin; minutes <= kWatchIntervalMax; ++minutes)
    if (requests * RunsPerDay(minutes) <= Allowance()) {
      b.SufficientInterval = minutes;
      break;
    }
  b.Allowed = b.CallsPerDay <= Allowance();
  if (!b.Allowed) b.Refusal = RefusalText(b, intervalMinutes);
  return b;
}

int WatchRequestsPerRun(const TSearchMask& mask, qsizetype maxKeywordsLength) {
  if (!mask.Tippfehler) return 1;
  return std::max<qsizetype>(1, BuildTypoExpressions(mask.SearchText, maxKeywordsLength).size());
}

QString WatchBudgetText(const TWatchBudget& b) {
  // The per cent is rounded up and guarded against a zero limit: 480 of 5000 gives (48000 + 4999)
  // / 5000 = 10.
  return QStringLiteral("%1 Abrufe am Tag von %2 erlaubten (%3 %)")
      .arg(Count(b.CallsPerDay), Count(b.Limit))
      .arg(b.Limit > 0 ? static_cast<int>((b.CallsPerDay * 100 + b.Limit - 1) / b.Limit) : 0);
}
