#include "categories/category_refresh.h"

#include <algorithm>

TCategoryRefresh::TCategoryRefresh(TDMDB& dm, THooks hooks) : FDM(dm), FHooks(std::move(hooks)) {}

void TCategoryRefresh::PrepareRequest() {
  TeBayT_GetCategoriesRequest* request = FDM.eBayTrading.GetCategories().Request();
  request->CategorySiteID()->SetValue(std::to_string(FDM.eBaySession.SiteID()));
}

void TCategoryRefresh::Start() {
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
  TeBayTrading& trading = FDM.eBayTrading;
  if (FIsFirstSuccess) {
    FIsFirstSuccess = false;
    TeBayT_dateTime* updateTime = trading.GetCategories().Response()->UpdateTime();
    const platform::TDateTime ebayTime = updateTime->IsNull() ? 0 : updateTime->AsLocalDateTime();
    if (!(ebayTime > FDM.CategoryUpdateTime)) {
      FDM.Presenter().Show({TTaskKind::Information, QStringLiteral("Aktualisierung nicht notwendig"),
                            QStringLiteral("Die Kategorien sind bereits auf dem aktuellen Stand.")});
      return Finish(TRefreshOutcome::NotNeeded);
    }
    FDM.CategoryUpdateTime = ebayTime;
    PrepareRequest();
    trading.GetCategories().Request()->DetailLevel()->New()->set_ReturnAll();
    if (!trading.Start()) CategoriesError();
    return;
  }
  StoreTree();
  if (FHooks.RebuildTree) FHooks.RebuildTree();
  FDM.Presenter().Show({TTaskKind::Information, QStringLiteral("Aktualisierung erfolgreich"),
                        QStringLiteral("Die Kategorien wurden erfolgreich aktualisiert.")});
  Finish(TRefreshOutcome::Updated);
}

void TCategoryRefresh::StoreTree() {
  TeBayT_GetCategoriesResponse* response = FDM.eBayTrading.GetCategories().Response();
  const int count = response->CategoryCount()->IsNull() ? 0 : response->CategoryCount()->Value();
  const TeBayT_CategoryType_Array* categories = response->CategoryArray()->Category();
  FDM.QryCategories.Clear();
  // Never read past the last entry, whatever the count claims.
  const int rows = std::min(count, categories->Count());
  for (int i = 0; i < rows; ++i) {
    const TeBayT_CategoryType* c = categories->Get(i);
    TCategoryRow row;
    row.CategoryId = c->CategoryID()->IsNull() ? "" : c->CategoryID()->Value();
    row.ParentId = c->CategoryParentID()->Count() > 0 ? c->CategoryParentID()->Get(0)->Value() : "";
    row.Name = c->CategoryName()->IsNull() ? "" : c->CategoryName()->Value();
    row.CategoryLevel = static_cast<int16_t>(c->CategoryLevel()->IsNull() ? 0 : c->CategoryLevel()->Value());
    const bool leaf = !c->LeafCategory()->IsNull() && c->LeafCategory()->Value();
    row.LeafCategory = std::string(1, leaf ? 'Y' : 'N');
    FDM.QryCategories.Append(std::move(row));
  }
  FDM.CategoriesUpdated = count > 0;
}

void TCategoryRefresh::CategoriesError() { Finish(TRefreshOutcome::Failed); }

void TCategoryRefresh::Finish(TRefreshOutcome outcome) {
  FRunning = false;
  if (FHooks.SetControlsEnabled) FHooks.SetControlsEnabled(true);
  if (FHooks.Finished) FHooks.Finished(outcome);
}
