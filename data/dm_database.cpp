/*
 * Sets up the data module: four eBay components share one session and report their errors through
 * handlers that show German messages and then call OnEbayError. The constructor also prepares the
 * saved-searches query and loads the category cache, so the category list is ready before the
 * database is started. StartDatabase then runs open, table creation, reorganisation and opening of
 * QrySearches in that order, and falls back to an in-memory database when the file cannot be
 * opened. Category data moves between QryCategories, Categories.bin in the data folder and two
 * keys of the settings file.
 */
#include "data/dm_database.h"

#include <QFileInfo>
#include <system_error>

#include "data/categories_bin.h"
#include "data/category_cache_save.h"
#include "data/ebay_error_messages.h"
#include "data/searches_table.h"
#include "data/session_config.h"
#include "data/watch_store.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"
#include "shell/secret_mask.h"

namespace {

// Said whenever the saved searches live in memory only (no usable database file).
const QString kSearchesNotSavedText = QStringLiteral(
    "Suchen können deshalb nicht gespeichert werden: Was Sie in dieser Sitzung speichern, geht beim Beenden verloren.");

}  // namespace

TDMDB::TDMDB(TTaskPresenter& presenter) : FPresenter(presenter) {
  // Each component gets the shared session and is set to deliver its events in the main thread
  // (emInMainThread), which is where its error handler below runs.
  for (TeBay* component : {static_cast<TeBay*>(&eBayFinding), static_cast<TeBay*>(&eBayTrading),
                           static_cast<TeBay*>(&eBayBrowse), static_cast<TeBay*>(&eBayTaxonomy)}) {
    component->SetSession(&eBaySession);
    component->SetThreadPriority(tpNormal);
    component->SetEventMode(emInMainThread);
  }
  eBayFinding.SetOnError([this](TeBay& sender) { eBayFindingError(sender); });
  eBayTrading.SetOnError([this](TeBay& sender) { eBayTradingError(sender); });
  eBayBrowse.SetOnError([this](TeBay& sender) { eBayBrowseError(sender); });
  // Taxonomy errors go to the Browse handler, which words the daily-limit error by whether the
  // function name contains CategoryTree.
  eBayTaxonomy.SetOnError([this](TeBay& sender) { eBayBrowseError(sender); });
  // The Taxonomy component reuses the Browse component's application token instead of fetching its
  // own.
  eBayTaxonomy.ShareApplicationToken(eBayBrowse.ApplicationToken());
  ConfigureSession(eBaySession, IniFileName());
  // If the connection is already open here, this is reported and the connection is closed, so that
  // StartDatabase starts from a closed database.
  if (Database.Connected()) {
    FPresenter.Show({TTaskKind::Information, QStringLiteral("Achtung: Database ist Connected"), QString()});
    Database.Close();
  }
  QrySearches.SQL = QStringLiteral("SELECT * FROM Searches");
  // A newer program may have added columns: their values stay, new rows get their defaults.
  for (const TFieldDef& field : ParseCreateStatement(QryCreateSearches()).Fields) QrySearches.KnownFields.append(field.Name);
  QrySearches.OnNewRecord = [this](TLiveQuery& dataSet) { QrySearchesNewRecord(dataSet); };
  LoadCategories();
}

// A refresh writes its tree when it ends (SaveRefreshedCategories); one that could not be written
// then is tried once more here, and a failure goes to the log.
TDMDB::~TDMDB() {
  // The tree is written only when a refresh marked it updated and it is not empty; an empty tree
  // is not written from here.
  TTaskMessage failure;
  if (CategoriesUpdated && !QryCategories.IsEmpty() && !SaveRefreshedCategories(*this, failure))
    WriteLog(llError, failure.Headline + QLatin1Char(' ') + failure.Text);
}

QString TDMDB::DatabaseFileName(const QString& folder) {
  QString name = folder;
  // The separator is added only when it is missing, so "data" and "data/" give the same path.
  if (!name.endsWith('/')) name += '/';
  return name + QStringLiteral("Virelo.db");
}

void TDMDB::OpenDatabase(const QString& folder) {
  // The query is closed before another file is opened, so it holds no rows of the previous file.
  QrySearches.Close();
  Database.Open(DatabaseFileName(folder));
}

void TDMDB::CheckAndCreateTables() {
  ::CheckAndCreateTables(Database);
  CheckAndCreateWatchTables(Database);
}

void TDMDB::ReorgDB() { ::ReorgDB(Database, FPresenter); }

void TDMDB::OpenSearches() { QrySearches.Open(); }

bool TDMDB::StartDatabase(const QString& folder) {
  // The helper takes a TDatabaseError so that the open and reorganisation failures can pass a copy
  // whose message has an extra paragraph appended.
  auto shown = [this](const QString& headline, const TDatabaseError& error) {
    FPresenter.Show({TTaskKind::Error, headline, error.Message()});
  };
  bool ok = true;
  try {
    OpenDatabase(folder);
  } catch (const TDatabaseError& error) {
    shown(QStringLiteral("Die Datenbank kann nicht geöffnet werden"),
          TDatabaseError(error.Message() + QStringLiteral("\n\n") + kSearchesNotSavedText));
    // The saved searches of this run live in memory, so that the program still works.
    Database.Open(TDatabase::InMemoryName());
    // ok becomes false, yet start-up goes on against the memory database; the caller learns from
    // the result that the work is not kept in a file.
    ok = false;
  }
  // Open records a damaged file even when it then succeeds with a new one, so this message can
  // follow an error shown above; it names the old and the new file name.
  if (const TDamagedDatabase& damaged = Database.Damaged(); !damaged.FileName.isEmpty()) {
    FPresenter.Show({TTaskKind::Error, QStringLiteral("Die Datenbank ist beschädigt"),
                     QStringLiteral("Die Datei »%1« ist keine lesbare Datenbank. Sie bleibt unter dem Namen »%2« "
                                    "erhalten; Virelo beginnt mit einer neuen, leeren Liste der gespeicherten Suchen.")
                         .arg(damaged.FileName, damaged.MovedTo)});
  }
  try {
    CheckAndCreateTables();
  } catch (const TDatabaseError& error) {
    // This is the only step whose failure returns at once: without the tables the reorganisation
    // and the opening of the searches are skipped.
    shown(QStringLiteral("Die Tabelle der gespeicherten Suchen kann nicht angelegt werden"), error);
    return false;
  }
  try {
    ReorgDB();
  } catch (const TDatabaseError& error) {
    shown(QStringLiteral("Die Datenbankaktualisierung ist fehlgeschlagen"),
          TDatabaseError(error.Message() + QStringLiteral("\n\nDie Tabelle »Searches« ist unverändert erhalten.")));
    // A failed reorganisation does not stop start-up; the searches are still opened below.
    ok = false;
  }
  try {
    OpenSearches();
  } catch (const TDatabaseError& error) {
    shown(QStringLiteral("Die gespeicherten Suchen können nicht geöffnet werden"), error);
    ok = false;
  }
  return ok;
}

void TDMDB::QrySearchesNewRecord(TLiveQuery& dataSet) {
  // Every new row gets a fresh GUID as its Id. Watch is set only when the table has that column,
  // because SetValue throws for an unknown field.
  dataSet.SetValue(QStringLiteral("Id"), CreateGuidString());
  if (dataSet.HasField(QStringLiteral("Watch"))) dataSet.SetValue(QStringLiteral("Watch"), false);
}

std::vector<TCategoryBoxItem> TDMDB::FillCbxCategories() const { return ::FillCbxCategories(QryCategories); }

QString TDMDB::GetCategoryPath(const QString& categoryId) const {
  // The category table works on std::string, so the id and the path are converted on the way in
  // and out.
  return QString::fromStdString(QryCategories.GetCategoryPath(categoryId.toStdString()));
}

QString TDMDB::CategoriesFileName() { return DataFolder() + QStringLiteral("Categories.bin"); }

void TDMDB::LoadCategories() {
  const QString fileName = CategoriesFileName();
  // A missing cache file is not an error: the list is just emptied and no message is shown.
  if (!QFileInfo::exists(fileName)) {
    QryCategories.Clear();
    return;
  }
  std::string error;
  // On a read failure the English reason goes to the log and the user gets a German warning that
  // says how to reload the categories.
  if (LoadCategoriesBin(fileName.toStdString(), QryCategories, error)) return;
  WriteLog(llWarning, QStringLiteral("category cache %1 ignored: %2").arg(fileName, QString::fromStdString(error)));
  FPresenter.Show({TTaskKind::Warning, QStringLiteral("Die gespeicherten Kategorien sind beschädigt"),
                   QStringLiteral("Die Datei »%1« kann nicht gelesen werden; die Kategorieliste bleibt leer. "
                                  "„Aktualisieren“ im Dialog „Kategorie auswählen“ lädt die Kategorien neu von eBay.")
                       .arg(fileName)});
}

void TDMDB::SaveCategories() { SaveCategoriesBin(CategoriesFileName().toStdString(), QryCategories); }

void TDMDB::LoadCategoryUpdateTime() {
  const TkivIniFile ini(IniFileName());
  // 0 and an empty string are the defaults when a key is absent; the header explains which of the
  // two describes the cached tree.
  CategoryUpdateTime = ini.ReadDateTime(QStringLiteral("FrmMain"), QStringLiteral("CategoryUpdateTime"), 0);
  CategoryTreeVersion = ini.ReadString(QStringLiteral("FrmMain"), QStringLiteral("CategoryTreeVersion"), QString());
}

void TDMDB::SaveCategoryUpdateTime() {
  TkivIniFile ini(IniFileName());
  ini.WriteDateTime(QStringLiteral("FrmMain"), QStringLiteral("CategoryUpdateTime"), CategoryUpdateTime);
  ini.WriteString(QStringLiteral("FrmMain"), QStringLiteral("CategoryTreeVersion"), CategoryTreeVersion);
}

void TDMDB::eBayFindingError(TeBay& sender) {
  // The cast relies on this handler being set only on the Finding component, as the constructor
  // does.
  auto& finding = static_cast<TCustomeBayFinding&>(sender);
  // Without a request the function name is empty.
  const QString function = FindingFunctionName(finding.Request() ? finding.Request()->ClassName() : "");
  const TXenoError& error = sender.Error();
  // A silent error skips only the message; OnEbayError is still called below.
  if (!IsSilentFindingError(error)) {
    // Secrets in the text are masked before display, and the note about the switched-off interface
    // is added only when FindingSwitchedOffNote returns one.
    QString text = MaskSecrets(FindingErrorText(error, function));
    const QString note = FindingSwitchedOffNote(QString::fromStdString(eBaySession.FindingUrl()));
    if (!note.isEmpty()) text += QStringLiteral("\n\n") + note;
    FPresenter.Show({TTaskKind::Error, QStringLiteral("eBay-API-Fehler"), text});
  }
  if (OnEbayError) OnEbayError(sender);
}

void TDMDB::eBayBrowseError(TeBay& sender) {
  const TXenoError& error = sender.Error();
  if (!IsSilentBrowseError(error))
    FPresenter.Show({TTaskKind::Error, QStringLiteral("eBay-API-Fehler"),
                     MaskSecrets(BrowseErrorText(error, QString::fromStdString(sender.RequestType())))});
  if (OnEbayError) OnEbayError(sender);
}

void TDMDB::eBayTradingError(TeBay& sender) {
  // The cast relies on this handler being set only on the Trading component.
  auto& trading = static_cast<TCustomeBayTrading&>(sender);
  const QString function = TradingFunctionName(trading.Request() ? trading.Request()->ClassName() : "");
  // Trading errors have no silent codes, and the whole text is the headline with an empty detail.
  FPresenter.Show({TTaskKind::Error, MaskSecrets(TradingErrorText(sender.Error(), function)), QString()});
  if (OnEbayError) OnEbayError(sender);
}
