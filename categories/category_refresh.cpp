#include "categories/category_refresh.h"

#include <algorithm>
#include <exception>

#include "categories/taxonomy_tree.h"
#include "data/category_cache_save.h"
#include "platform/heap_tuning.h"
#include "search/browse_request.h"

namespace {

// eBay writes its update time with milliseconds, the settings keep it to the second: two times
// are the same tree when they fall into the same second.
int64_t WholeSeconds(platform::TDateTime time) {
  const int64_t ms = platform::DateTimeToMilliseconds(time);
  return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

TTaskMessage Unreadable(const QString& detail) {
  return TTaskMessage{TTaskKind::Error, QStringLiteral("Aktualisierung fehlgeschlagen"),
                      QStringLiteral("Die Antwort von eBay konnte nicht gelesen werden. Die Kategorien bleiben "
                                     "unverändert.\n\n%1").arg(detail)};
}

TTaskMessage NothingNeeded() {
  return TTaskMessage{TTaskKind::Information, QStringLiteral("Aktualisierung nicht notwendig"),
                      QStringLiteral("Die Kategorien sind bereits auf dem aktuellen Stand.")};
}

std::string TextOrEmpty(const TeBayT_string* value) { return value->IsNull() ? std::string() : value->Value(); }

}  // namespace

TCategoryRefresh::TCategoryRefresh(TDMDB& dm, THooks hooks) : FDM(dm), FHooks(std::move(hooks)) {}

void TCategoryRefresh::PrepareRequest() {
  TeBayT_GetCategoriesRequest* request = FDM.eBayTrading.GetCategories().Request();
  request->CategorySiteID()->SetValue(std::to_string(FDM.eBaySession.SiteID()));
}

void TCategoryRefresh::Start() {
  if (FDM.eBaySession.Token().empty()) return StartTaxonomy();
  TeBayTrading& trading = FDM.eBayTrading;
  if (trading.Busy()) trading.Abort();
  trading.GetCategories().Request()->Clear();
  PrepareRequest();
  FRunning = true;
  if (FHooks.SetControlsEnabled) FHooks.SetControlsEnabled(false);
  FIsFirstSuccess = true;
  trading.SetOnSuccess([this](TeBay&) { GetCategoriesSuccess(); });
  FDM.OnEbayError = [this](TeBay&) { CategoriesError(); };
  if (!trading.Start()) CategoriesError();
}

void TCategoryRefresh::GetCategoriesSuccess() {
  try {
    if (FIsFirstSuccess)
      FirstAnswer();
    else
      SecondAnswer();
  } catch (const std::exception& e) {
    // An answer that cannot be read changes nothing: the tree is replaced only once it was read.
    Finish(TRefreshOutcome::Failed, Unreadable(QString::fromUtf8(e.what())));
  }
}

void TCategoryRefresh::FirstAnswer() {
  TeBayTrading& trading = FDM.eBayTrading;
  FIsFirstSuccess = false;
  TeBayT_dateTime* updateTime = trading.GetCategories().Response()->UpdateTime();
  const platform::TDateTime ebayTime = updateTime->IsNull() ? 0 : updateTime->AsLocalDateTime();
  // An empty cache (no file, or a damaged one) always takes the whole tree, whatever time the
  // settings still hold.
  if (!FDM.QryCategories.IsEmpty() && WholeSeconds(ebayTime) <= WholeSeconds(FDM.CategoryUpdateTime))
    return Finish(TRefreshOutcome::NotNeeded, NothingNeeded());
  // Taken over only with the tree it belongs to.
  FNewUpdateTime = ebayTime;
  PrepareRequest();
  trading.GetCategories().Request()->DetailLevel()->New()->set_ReturnAll();
  if (!trading.Start()) CategoriesError();
}

void TCategoryRefresh::SecondAnswer() {
  StoreTree();
  FDM.CategoryUpdateTime = FNewUpdateTime;
  FDM.CategoryTreeVersion.clear();  // a Taxonomy refresh fetches this tree anew
  SaveAndReport();
}

void TCategoryRefresh::SaveAndReport() {
  if (FHooks.RebuildTree) FHooks.RebuildTree();
  // On disk at once, not at exit: a full disk is told now, and a process that dies later keeps
  // the new tree with its time.
  TTaskMessage failure;
  if (FDM.CategoriesUpdated && !SaveRefreshedCategories(FDM, failure)) return Finish(TRefreshOutcome::Updated, failure);
  Finish(TRefreshOutcome::Updated,
         TTaskMessage{TTaskKind::Information, QStringLiteral("Aktualisierung erfolgreich"),
                      QStringLiteral("Die Kategorien wurden erfolgreich aktualisiert.")});
}

void TCategoryRefresh::StoreTree() {
  TeBayT_GetCategoriesResponse* response = FDM.eBayTrading.GetCategories().Response();
  const int count = response->CategoryCount()->IsNull() ? 0 : response->CategoryCount()->Value();
  const TeBayT_CategoryType_Array* categories = response->CategoryArray()->Category();
  TCategoryTable tree;
  // Never read past the last entry, whatever the count claims.
  const int rows = std::min(count, categories->Count());
  for (int i = 0; i < rows; ++i) {
    const TeBayT_CategoryType* c = categories->Get(i);
    TCategoryRow row;
    row.CategoryId = TextOrEmpty(c->CategoryID());
    row.ParentId = c->CategoryParentID()->Count() > 0 ? TextOrEmpty(c->CategoryParentID()->Get(0)) : "";
    row.Name = TextOrEmpty(c->CategoryName());
    row.CategoryLevel = static_cast<int16_t>(c->CategoryLevel()->IsNull() ? 0 : c->CategoryLevel()->Value());
    const bool leaf = !c->LeafCategory()->IsNull() && c->LeafCategory()->Value();
    row.LeafCategory = std::string(1, leaf ? 'Y' : 'N');
    tree.Append(std::move(row));
  }
  FDM.QryCategories = std::move(tree);
  FDM.CategoriesUpdated = count > 0;
}

void TCategoryRefresh::CategoriesError() { Finish(TRefreshOutcome::Failed); }

void TCategoryRefresh::StartTaxonomy() {
  TeBayTaxonomy& taxonomy = FDM.eBayTaxonomy;
  if (taxonomy.Busy()) taxonomy.Abort();
  FRunning = true;
  if (FHooks.SetControlsEnabled) FHooks.SetControlsEnabled(false);
  FIsFirstSuccess = true;
  taxonomy.AskTreeId(BrowseMarketplaceId(QString::fromStdString(FDM.eBaySession.GlobalID())).toStdString());
  taxonomy.SetOnSuccess([this](TeBay&) { TaxonomySuccess(); });
  FDM.OnEbayError = [this](TeBay&) { CategoriesError(); };
  if (!taxonomy.Start()) CategoriesError();
}

void TCategoryRefresh::TaxonomySuccess() {
  try {
    if (FIsFirstSuccess)
      TreeIdAnswer();
    else
      TreeAnswer();
  } catch (const std::exception& e) {
    Finish(TRefreshOutcome::Failed, Unreadable(QString::fromUtf8(e.what())));
  }
}

void TCategoryRefresh::TreeIdAnswer() {
  FIsFirstSuccess = false;
  TTaxonomyTreeId tree;
  std::string error;
  if (!ReadTaxonomyTreeId(FDM.eBayTaxonomy.ResponseBody(), tree, error))
    return Finish(TRefreshOutcome::Failed, Unreadable(QString::fromStdString(error)));
  // As with eBay's time: an empty cache always takes the whole tree.
  const QString version = QString::fromStdString(tree.Version);
  if (!FDM.QryCategories.IsEmpty() && !version.isEmpty() && version == FDM.CategoryTreeVersion)
    return Finish(TRefreshOutcome::NotNeeded, NothingNeeded());
  FNewTreeVersion = version;  // taken over only with the tree it belongs to
  FDM.eBayTaxonomy.AskTree(tree.Id);
  if (!FDM.eBayTaxonomy.Start()) CategoriesError();
}

void TCategoryRefresh::TreeAnswer() {
  TCategoryTable tree;
  std::string version, error;
  if (!ReadTaxonomyTree(FDM.eBayTaxonomy.ResponseBody(), tree, version, error))
    return Finish(TRefreshOutcome::Failed, Unreadable(QString::fromStdString(error)));
  FDM.CategoriesUpdated = !tree.IsEmpty();
  FDM.QryCategories = std::move(tree);
  // The tree's own version wins over the one the first call named, should eBay have moved on.
  FDM.CategoryTreeVersion = version.empty() ? FNewTreeVersion : QString::fromStdString(version);
  FDM.CategoryUpdateTime = 0;  // a GetCategories refresh fetches this tree anew
  SaveAndReport();
}

void TCategoryRefresh::Finish(TRefreshOutcome outcome, std::optional<TTaskMessage> message) {
  // Idle first, so that the window is usable again while the message is on screen.
  FRunning = false;
  platform::ReturnFreedMemory();  // the answers' object trees are gone
  if (FHooks.SetControlsEnabled) FHooks.SetControlsEnabled(true);
  if (message) FDM.Presenter().Show(*message);
  if (FHooks.Finished) FHooks.Finished(outcome);
}
