// One search from the mask to the filled result table: validation, the request, the pages read
// as they arrive, the questions when nothing was found or too much, cancel and errors. The
// window (or virelo-cli) supplies the mask snapshot and shows status, progress and questions.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/dm_database.h"
#include "search/browse_page.h"
#include "search/browse_request.h"
#include "search/search_mask.h"
#include "shell/info_options.h"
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
    std::function<void(int maximum)> SetProgressMaximum;
    std::function<void(int position, const QString& text)> SetProgress;  // text empty: unchanged
    std::function<void()> StopPictureDownload;
    std::function<void()> StartPictureDownload;
    // The trimmed keyword and seller texts go back into their boxes; nothing else of the mask is
    // written back, so the selected entries stay as the user chose them.
    std::function<void(const QString& searchText, const QString& seller)> WriteTrimmedTexts;
  };

  TSearchRun(TDMDB& dm, THooks hooks, QLocale locale = QLocale());

  // The global seller exclusion list of the settings, one seller per line.
  QStringList GlobalExclusions;
  // The eBay service the next search uses.
  TSearchApi Api = TSearchApi::Browse;

  void ActSearchExecute();
  void ActCancelExecute();
  bool IsRunning() const { return FRunning; }
  // Site suffix of the marketplace of the last search.
  const QString& Plattform() const { return FPlattform; }
  // The component of the last search's service.
  TeBay& Component();

 private:
  void FindItemsAdvancedSuccess();
  // First-page decisions; false when the search ends (or was restarted) here. `tooMany`: more
  // listings than the service lets a search read.
  bool FirstPage(qint64 totalEntries, bool tooMany);
  bool AskAndRetry(const TSearchMask& mask);
  void IngestPage(const TeBayF_FindItemsAdvancedResponse& response);
  void NextPageOrEnd(const TeBayF_FindItemsAdvancedResponse& response);
  void StartFinding(const TSearchMask& mask, const TRequestContext& context);
  void StartBrowse(const TSearchMask& mask, const TRequestContext& context);
  void BrowseSearchSuccess();
  void IngestBrowsePage(const TBrowsePage& page);
  void NextBrowsePageOrEnd(const TBrowsePage& page, qint64 requestedOffset);
  void EndSearch();
  void AfterEbayError();
  void EnableControls(bool enable);
  void SetStatusText(const QString& text);
  QString Count(qint64 n) const;

  TDMDB& FDM;
  THooks FHooks;
  QLocale FLocale;
  QString FPlattform;
  bool FRunning = false;
  int FProgress = 0;
  TSearchApi FRunningApi = TSearchApi::Browse;
  TBrowseRowFilter FBrowseRowFilter;
};
