// The search agent while the window is open: once soon after the start and then every interval a
// run over the watched searches (TWatchAgent: components, sessions and connections of its own;
// the window's search, mask and result table are never touched). A search with new listings
// raises one notice per run; failures go to the log and become the searches' states, and the
// window shows the failures of the last run and the count of listings not yet looked at in its
// status bar, never in a dialog.
//
//   TWindowWatchAgent agent(dm, [&] { return settingsNow(); }, [&](const TNewListingsNotice& n) { notify(n); });
//   agent.OnChanged = [&] { showCount(agent.UnlookedCount()); };
//   agent.ApplyOptions(options);   // on/off and the interval; off stops the timer
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/core/watch_agent.h"
#include "app/main/desktop_notifier.h"
#include "shell/watch_options.h"

class TDMDB;

class TWindowWatchAgent : public QObject {
  Q_OBJECT
 public:
  // The first run after the window opened.
  static constexpr int kFirstRunDelayMs = 30000;

  TWindowWatchAgent(TDMDB& dm, std::function<TWatchSettings()> settings,
                    std::function<void(const TNewListingsNotice&)> notify, QObject* parent = nullptr);
  ~TWindowWatchAgent() override;

  // On: the first run after kFirstRunDelayMs (unless one ran), then every interval; off: no more runs.
  void ApplyOptions(const TWatchOptions& options);
  // A run now unless one is running; false when nothing is watched or a run is under way.
  bool RunNow();
  bool Running() const { return FAgent && FAgent->Running(); }
  // Ends a running run (the window closes).
  void Stop();

  bool TimerActive() const { return FTimer.isActive(); }
  int IntervalMs() const { return FTimer.interval(); }
  // Listings of every watched search not yet looked at; 0 when the database cannot be read.
  int UnlookedCount() const;
  // "Name: state" of each search that failed in the last run.
  const QStringList& Failures() const { return FFailures; }

  // After each run (and after ApplyOptions).
  std::function<void()> OnChanged;

 private:
  void SearchDone(const TWatchedSearch& search, const TWatchJob& job);
  void RunDone();

  TDMDB& FDM;
  std::function<TWatchSettings()> FSettings;
  std::function<void(const TNewListingsNotice&)> FNotify;
  std::unique_ptr<TWatchAgent> FAgent;
  QTimer FTimer;
  int FIntervalMs = 0;
  bool FRanOnce = false;
  std::map<QString, std::vector<TResultRow>> FNew;  // of the running run, by search Id
  QStringList FFailures;
};
