// TDMDB: the data module. It owns the database with the saved searches (QrySearches), the eBay
// session and the Finding and Trading components, the category cache with its state, and turns
// the components' errors into German messages before it hands them to whoever started the failed
// call (the error hook OnEbayError).
//
// Start-up of a program with saved searches, after the module is created:
//   dm.StartDatabase();   // Virelo.db in the data folder; creates or rebuilds Searches, opens
//                         // QrySearches; every problem is shown and the program goes on
// QrySearches then stays open for the whole run (see data/search_record.h for mask <-> row).
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "data/category_box.h"
#include "data/category_lookup.h"
#include "data/category_table.h"
#include "data/database.h"
#include "data/live_query.h"
#include "data/result_table.h"
#include "ebaykit/ebay_browse.h"
#include "ebaykit/ebay_finding.h"
#include "ebaykit/ebay_taxonomy.h"
#include "ebaykit/ebay_trading.h"
#include "platform/datetime.h"
#include "shell/project_globals.h"
#include "shell/task_message.h"

class TDMDB {
 public:
  // Configures the session from the settings file (IniFileName) and loads Categories.bin from
  // the data folder. Messages go to `presenter`, which must outlive the module.
  explicit TDMDB(TTaskPresenter& presenter);
  // Writes Categories.bin when a refresh stored a non-empty tree during this run.
  ~TDMDB();
  TDMDB(const TDMDB&) = delete;
  TDMDB& operator=(const TDMDB&) = delete;

  TeBaySession eBaySession;
  TeBayFinding eBayFinding;
  TeBayTrading eBayTrading;
  TeBayBrowse eBayBrowse;  // the search over eBay's Browse API, when the settings choose it
  // The category tree without a Trading token; it shares the Browse component's application token.
  TeBayTaxonomy eBayTaxonomy;

  TCategoryTable QryCategories;
  TResultTable QryResults;
  // What the cached tree is: its eBay time when GetCategories brought it, its categoryTreeVersion
  // when the Taxonomy API did (the other one is 0 or empty then).
  platform::TDateTime CategoryUpdateTime = 0;  // local time, 0 when none
  QString CategoryTreeVersion;
  bool CategoriesUpdated = false;

  // The database file Virelo.db and the saved searches "SELECT * FROM Searches"; every new row
  // gets a fresh Id (QrySearchesNewRecord).
  TDatabase Database;
  TLiveQuery QrySearches{Database};

  // The steps of the start-up, in this order; each throws TDatabaseError.
  static QString DatabaseFileName(const QString& folder);
  void OpenDatabase(const QString& folder);
  void CheckAndCreateTables();
  void ReorgDB();
  void OpenSearches();
  // All four on the data folder (or `folder`): a damaged database file is kept under a new name
  // and replaced by a new one, a failure is shown as a German error message and start-up goes on
  // (without a readable file the saved searches live in memory for this run). True when every
  // step succeeded on the file: a program without a window, whose work would be lost in memory,
  // stops after the first message.
  bool StartDatabase(const QString& folder = DataFolder());
  // The data folder was not usable: saved searches last only until the program ends.
  bool SearchesInMemory() const { return Database.InMemory(); }
  void QrySearchesNewRecord(TLiveQuery& dataSet);

  // Whoever starts an eBay call points this at its own recovery routine first.
  std::function<void(TeBay& sender)> OnEbayError;

  std::vector<TCategoryBoxItem> FillCbxCategories() const;
  QString GetCategoryPath(const QString& categoryId) const;

  // Categories.bin in the data folder.
  static QString CategoriesFileName();
  void LoadCategories();
  void SaveCategories();
  // CategoryUpdateTime and CategoryTreeVersion under those keys of section "FrmMain" in the
  // settings file.
  void LoadCategoryUpdateTime();
  void SaveCategoryUpdateTime();

  void eBayFindingError(TeBay& sender);
  void eBayTradingError(TeBay& sender);
  void eBayBrowseError(TeBay& sender);

  TTaskPresenter& Presenter() { return FPresenter; }
  // Category names and paths of the result rows, from QryCategories.
  const TCategoryLookup& CategoryLookup() const { return FCategoryLookup; }

 private:
  TTaskPresenter& FPresenter;
  TCategoryTableLookup FCategoryLookup{QryCategories};
};
