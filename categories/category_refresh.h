// The refresh of the category cache from eBay: GetCategories once for the tree's update time and,
// only when eBay's time is later than the cached one, a second time for the whole tree. Without a
// Trading token the Taxonomy API serves instead, with the application keys: the marketplace's
// default tree id and version, and the whole tree only when that version is not the cached one. The
// caller asks the confirmation question first and supplies the busy switch; the answers arrive
// on the thread that started the refresh. A new tree is written to Categories.bin, and then its
// time to the settings, as soon as it has arrived.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/dm_database.h"

inline const QString kRefreshQuestionHeadline = QStringLiteral("Aktualisierung starten?");
inline const QString kRefreshQuestionText = QStringLiteral(
    "Die Aktualisierung kann mehrere Minuten dauern.\n\nMöchten Sie die Kategorien wirklich aktualisieren?");

enum class TRefreshOutcome { NotNeeded, Updated, Failed };

class TCategoryRefresh {
 public:
  struct THooks {
    std::function<void(bool enabled)> SetControlsEnabled;  // false while the refresh runs
    std::function<void()> RebuildTree;                      // after the cache was replaced
    std::function<void(TRefreshOutcome)> Finished;
  };

  TCategoryRefresh(TDMDB& dm, THooks hooks);

  // Starts the refresh (after the confirmation): aborts a running Trading call, sets up the
  // request and handlers and starts the first call.
  void Start();
  bool IsRunning() const { return FRunning; }

 private:
  void PrepareRequest();
  void GetCategoriesSuccess();
  void FirstAnswer();
  void SecondAnswer();
  void CategoriesError();
  // Reads the whole answer before it replaces the cache.
  void StoreTree();
  // The tree was taken over with its time or version: rebuilt, saved and told.
  void SaveAndReport();
  void Finish(TRefreshOutcome outcome, std::optional<TTaskMessage> message = std::nullopt);
  void StartTaxonomy();
  void TaxonomySuccess();
  void TreeIdAnswer();
  void TreeAnswer();

  TDMDB& FDM;
  THooks FHooks;
  bool FIsFirstSuccess = false;
  platform::TDateTime FNewUpdateTime = 0;  // eBay's time of the tree the second call fetches
  QString FNewTreeVersion;                  // the version of the Taxonomy tree asked for
  bool FRunning = false;
};
