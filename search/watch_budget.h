// The call budget of the search agent: every watched search costs one call per request and run
// (a split typo search one per keyword expression), the runs of a day follow from the interval,
// and the sum must stay within 80 % of the calls eBay allows an application per day.
//
//   const TWatchBudget budget = WatchBudget({1, 3, 1}, 15);   // 480 calls per day
//   if (!budget.Allowed) show(budget.Refusal);                 // names a sufficient interval
#pragma once

#include <QList>
#include <QString>

#include "search/search_mask.h"

// eBay's default daily limit of Browse calls per application.
inline constexpr int kDailyCallLimit = 5000;
// The share of that limit the agent may use, in per cent.
inline constexpr int kBudgetPercent = 80;
// The interval of the agent in minutes: its bounds and its default.
inline constexpr int kWatchIntervalMin = 5;
inline constexpr int kWatchIntervalMax = 1440;
inline constexpr int kWatchIntervalDefault = 15;

struct TWatchBudget {
  long long CallsPerDay = 0;
  long long Limit = kDailyCallLimit;  // the calls eBay allows per day
  int SufficientInterval = 0;         // the shortest interval in minutes that stays within budget; 0 when none does
  bool Allowed = true;
  QString Refusal;  // the German message when not allowed
};

// `requestsPerRun`: the requests of each watched search per run; `intervalMinutes`: 5..1440.
TWatchBudget WatchBudget(const QList<int>& requestsPerRun, int intervalMinutes);

// The requests one run of a watched search sends: one, or one per keyword expression of a typo
// search whose variants do not fit into one expression of `maxKeywordsLength` characters.
int WatchRequestsPerRun(const TSearchMask& mask, qsizetype maxKeywordsLength);

// "480 Abrufe am Tag von 5.000 erlaubten (10 %)" for the settings dialog.
QString WatchBudgetText(const TWatchBudget& budget);
