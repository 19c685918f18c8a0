// One search from the mask to the filled result table: validation, the requests, the pages read
// side by side, the questions when nothing was found or too much, cancel and errors. The window
// (or virelo-cli) supplies the mask snapshot and shows status, progress and questions.
//
// A typo search sends every variant: as many requests as the service's keyword limit needs, their
// rows merged, each listing once; Browse does the same with an OR text longer than its q. The first page of every request comes first (its totals decide
// the questions); then the remaining pages of all requests are fetched with up to
// ParallelRequests calls at once. Pages are ingested in the order a one-at-a-time run reads them
// (request by request, page by page), so rows, counts and the duplicate rule are the same.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/core/search_components.h"
#include "data/dm_database.h"
#include "search/browse_page.h"
#include "search/browse_request.h"
#include "search/search_mask.h"
#include "shell/info_options.h"
#include "shell/parallel_requests.h"
#include "shell/task_message.h"

class TSearchRun {
 public:
  struct THooks {
    std::function<TSearchMask()> ReadMask;                  // the mask's current values
    std::function<void(const TSearchMask&)> WriteMask;      // a retry changed the mask
    std::function<void(const TSearchMask&)> UpdateHistory;  // the typed texts go into the history lists
    std::function<void(bool enable)> EnableControls;        // idle (true) or busy (false)
    std::function<void(const QString&)> SetStatusText;
    std::function<void(const QString& control)> FocusControl;
    std::function<void(int maximum)> SetProgressMaximum;                 // pages to read
    std::function<void(int position, const QString& text)> SetProgress;  // pages read; text empty: unchanged
    std::function<void()> StopPictureDownload;
    std::function<void()> StartPictureDownload;
    // The trimmed keyword and seller texts go back into their boxes; nothing else of the mask is
    // written back, so the selected entries stay as the user chose them.
    std::function<void(const QString& searchText, const QString& seller)> WriteTrimmedTexts;
  };

  TSearchRun(TDMDB& dm, THooks hooks, QLocale locale = QLocale());
  ~TSearchRun();

  // The global seller exclusion list of the settings, one seller per line.
  QStringList GlobalExclusions;
  // The eBay service the next search uses.
  TSearchApi Api = TSearchApi::Browse;
  // Calls at once while pages are fetched (1 reads one page after the other).
  int ParallelRequests = kDefaultParallelRequests;

  void ActSearchExecute();
  void ActCancelExecute();
  bool IsRunning() const { return FRunning; }
  // Site suffix of the marketplace of the last search.
  const QString& Plattform() const { return FPlattform; }
  // The kind of the eBay error that ended the last search; xekNone when none did.
  int16_t ErrorKind() const { return FErrorKind; }
  // Requests the last search sent (one per typo expression) and the typo variants in them.
  int RequestCount() const { return static_cast<int>(FRequests.size()); }
  int TypoVariantCount() const { return FTypoVariants; }

 private:
  // A page of one of the search's requests; ordered as a one-at-a-time run reads them.
  struct TPageKey {
    int Request = 0;
    int Page = 1;
    auto operator<=>(const TPageKey&) const = default;
  };
  struct TPageRows {
    std::vector<TResultRow> Rows;
    qint64 Total = 0;     // listings the request found
    int TotalPages = 0;   // Finding's page count
    bool Last = false;    // the answer ends its request (an empty page, a page other than asked for,
                          // a Browse page that names no next one)
    bool More = false;    // a Browse page that names a next one
    std::vector<TBrowseWarning> Warnings;  // Browse's warnings of an answered page
  };
  struct TRequestState {
    QString Keywords;     // the typo expression or Browse's q; empty: the mask's own keywords
    int Pages = 1;        // pages to read, known after the first
    qint64 Total = 0;
  };
  struct TSlot {
    TeBay* Component = nullptr;
    std::optional<TPageKey> Job;
  };

  void StartRequests(const TSearchMask& mask, const TRequestContext& context);
  // The Browse request, its row filter and q of each request; false when Browse refuses the search.
  bool PrepareBrowse(const TSearchMask& mask, const TRequestContext& context, QStringList& queries);
  void StartFreeSlots();
  bool StartPage(TSlot& slot, TPageKey key);
  void PageSuccess(size_t slot);
  void PageError(size_t slot);
  void PageFailed(TPageKey key, TeBay* component, const QString& unreadable);
  std::optional<TPageRows> ReadFindingPage(TeBay& component, TPageKey key);
  std::optional<TPageRows> ReadBrowsePageRows(TeBay& component, TPageKey key, QString& error);
  void FirstPagesRead();
  void ShowBrowseWarnings();
  // First-page decisions on the summed totals; false when the search ends (or was restarted) here.
  bool FirstPage(qint64 totalEntries, bool tooMany);
  bool AskAndRetry(const TSearchMask& mask);
  void IngestReadyPages();
  void IngestPage(const TPageRows& page);
  void AdvancePast(TPageKey key, const TPageRows& page);
  void AbortCalls(const std::function<bool(TPageKey)>& which);
  void EndSearch();
  void EndWithError();
  void AfterEbayError();
  void EnableControls(bool enable);
  void SetStatusText(const QString& text);
  QString Count(qint64 n) const;
  int PagesPlanned() const;

  TDMDB& FDM;
  THooks FHooks;
  QLocale FLocale;
  TSearchComponents FComponents;
  QString FPlattform;
  bool FRunning = false;
  TSearchApi FRunningApi = TSearchApi::Browse;
  int16_t FErrorKind = 0;

  // The search in progress.
  TSearchMask FMask;
  TRequestContext FContext;
  TeBayBrowseSearchRequest FBrowseRequest;  // page 1 of the Browse search, without the typo keywords
  TBrowseRowFilter FBrowseRowFilter;
  std::vector<TRequestState> FRequests;
  int FTypoVariants = 0;
  std::vector<TSlot> FSlots;
  std::set<TeBay*> FHandled;               // components whose events lead here
  std::deque<TPageKey> FPending;           // pages still to start, in reading order
  std::map<TPageKey, TPageRows> FArrived;  // pages read but not yet ingested
  bool FFirstPages = true;                 // still reading the first page of every request
  TPageKey FNext;                          // the page to ingest next
  bool FFull = false;                      // the merged result holds as many listings as allowed
  std::optional<TPageKey> FFailedAt;       // the page whose error ends the search
  TeBay* FFailedComponent = nullptr;
  QString FUnreadable;                     // a Browse answer that could not be read
  int FPagesRead = 0;
};
