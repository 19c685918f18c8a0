// One run of one watched saved search: its own session and components (the window's search and
// other watched searches are never touched), each request sorted newest first (a typo search
// sends one request per keyword expression its variants need), pages of a request read until a
// page holds a listing the search has met before (at most kWatchMaxPages), each listing met for
// the first time recorded in the seen-table. The first run of a search records without reporting;
// later runs report every listing whose record this process created.
//
//   TWatchJob job(store, search, mask, settings, categories);
//   job.OnNewListing = ...; job.OnDone = ...;
//   job.Start();   // the outcome arrives through the completion queue of the calling thread
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "search/result_ingestion.h"
#include "data/watch_budget_check.h"
#include "data/watch_store.h"
#include "ebaykit/ebay_browse.h"
#include "ebaykit/ebay_finding.h"
#include "search/browse_request.h"
#include "search/result_row.h"
#include "search/search_mask.h"
#include "shell/info_options.h"

inline constexpr int kWatchMaxPages = 5;

// What every job of a run shares.
struct TWatchSettings {
  QString IniFileName;          // the session's settings; the environment may override them
  TSearchApi Api = TSearchApi::Browse;
  QStringList GlobalExclusions;
  // The application token every Browse job uses, so that a run fetches it once and later runs
  // reuse it while it lasts; null: each job fetches its own.
  TeBayApplicationToken* ApplicationToken = nullptr;
};

class TWatchJob {
 public:
  TWatchJob(TWatchStore& store, TWatchedSearch search, TSearchMask mask, const TWatchSettings& settings,
            const TCategoryLookup& categories);
  ~TWatchJob();
  TWatchJob(const TWatchJob&) = delete;
  TWatchJob& operator=(const TWatchJob&) = delete;

  std::function<void(const TWatchedSearch&, const TResultRow&)> OnNewListing;
  std::function<void(TWatchJob&)> OnDone;

  void Start();
  void Abort();
  bool Running() const { return FRunning; }

  const TWatchedSearch& Search() const { return FSearch; }
  bool Failed() const { return FFailed; }
  // The failure was the database's (a full disk), not eBay's or the network's.
  bool DatabaseFailed() const { return FDatabaseFailed; }
  // "OK" or the failure's German text.
  const QString& StateText() const { return FState; }
  int NewListings() const { return FNew; }
  int Pages() const { return FPages; }

 private:
  TSearchMask RequestMask() const;  // the mask with the current keyword expression (Finding)
  void StartRequest();
  void NextRequestOrFinish();
  void BrowsePage();
  void FindingPage();
  // Records the rows of a page; true when one of them was known already.
  bool Ingest(const std::vector<TResultRow>& rows);
  void Finish(bool failed, const QString& state);
  void ComponentError();

  TWatchStore& FStore;
  TWatchedSearch FSearch;
  TSearchMask FMask;
  TWatchSettings FSettings;
  const TCategoryLookup& FCategories;
  TWatchState FPrevious;
  QString FSiteDomain;
  TBrowseRowFilter FRowFilter;
  std::unique_ptr<TeBaySession> FSession;
  std::unique_ptr<TeBayBrowse> FBrowse;
  std::unique_ptr<TeBayFinding> FFinding;
  bool FRunning = false;
  bool FFailed = false;
  bool FDatabaseFailed = false;
  QString FState;
  int FNew = 0;
  int FPages = 0;         // of this run
  int FRequestPages = 0;  // of the current request
  QStringList FExpressions;  // q or keywords of each request: one, or several (typo search, a long OR text)
  qsizetype FExpression = 0;
};

// The row as the seen-table keeps it; `siteDomain` ("ebay.de") makes the listing's address.
TSeenListing SeenListingOf(const QString& searchId, const TResultRow& row, const QString& siteDomain,
                           const QDateTime& now);

// The keys a search over `api` needs: Browse the application and certificate key, Finding the
// application key.
bool HasWatchKeys(const TeBaySession& session, TSearchApi api);
