#include "data/dm_database.h"

#include <QFileInfo>
#include <cstdio>

#include "data/categories_bin.h"
#include "data/ebay_error_messages.h"
#include "data/session_config.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"

TDMDB::TDMDB(TTaskPresenter& presenter) : FPresenter(presenter) {
  for (TeBay* component : {static_cast<TeBay*>(&eBayFinding), static_cast<TeBay*>(&eBayTrading)}) {
    component->SetSession(&eBaySession);
    component->SetThreadPriority(tpNormal);
    component->SetEventMode(emInMainThread);
  }
  eBayFinding.SetOnError([this](TeBay& sender) { eBayFindingError(sender); });
  eBayTrading.SetOnError([this](TeBay& sender) { eBayTradingError(sender); });
  ConfigureSession(eBaySession, IniFileName());
  LoadCategories();
}

TDMDB::~TDMDB() {
  try {
    if (CategoriesUpdated && !QryCategories.IsEmpty()) SaveCategories();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Virelo: %s\n", e.what());
  }
}

std::vector<TCategoryBoxItem> TDMDB::FillCbxCategories() const { return ::FillCbxCategories(QryCategories); }

QString TDMDB::GetCategoryPath(const QString& categoryId) const {
  return QString::fromStdString(QryCategories.GetCategoryPath(categoryId.toStdString()));
}

QString TDMDB::CategoriesFileName() { return DataFolder() + QStringLiteral("Categories.bin"); }

void TDMDB::LoadCategories() {
  const QString fileName = CategoriesFileName();
  if (!QFileInfo::exists(fileName)) {
    QryCategories.Clear();
    return;
  }
  std::string error;
  if (!LoadCategoriesBin(fileName.toStdString(), QryCategories, error))
    std::fprintf(stderr, "Virelo: category cache %s ignored: %s\n", qPrintable(fileName), error.c_str());
}

void TDMDB::SaveCategories() { SaveCategoriesBin(CategoriesFileName().toStdString(), QryCategories); }

void TDMDB::LoadCategoryUpdateTime() {
  CategoryUpdateTime = TkivIniFile(IniFileName()).ReadDateTime(QStringLiteral("FrmMain"), QStringLiteral("CategoryUpdateTime"), 0);
}

void TDMDB::SaveCategoryUpdateTime() {
  TkivIniFile(IniFileName()).WriteDateTime(QStringLiteral("FrmMain"), QStringLiteral("CategoryUpdateTime"), CategoryUpdateTime);
}

void TDMDB::eBayFindingError(TeBay& sender) {
  auto& finding = static_cast<TCustomeBayFinding&>(sender);
  const QString function = FindingFunctionName(finding.Request() ? finding.Request()->ClassName() : "");
  const TXenoError& error = sender.Error();
  if (!IsSilentFindingError(error))
    FPresenter.Show({TTaskKind::Error, QStringLiteral("eBay-API-Fehler"), FindingErrorText(error, function)});
  if (OnEbayError) OnEbayError(sender);
}

void TDMDB::eBayTradingError(TeBay& sender) {
  auto& trading = static_cast<TCustomeBayTrading&>(sender);
  const QString function = TradingFunctionName(trading.Request() ? trading.Request()->ClassName() : "");
  FPresenter.Show({TTaskKind::Error, TradingErrorText(sender.Error(), function), QString()});
  if (OnEbayError) OnEbayError(sender);
}
