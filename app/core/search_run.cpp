#include "app/core/search_run.h"

#include <ctime>

#include "platform/heap_tuning.h"
#include "platform/timezone.h"
#include "search/browse_refusals.h"
#include "search/format_thousands.h"
#include "search/marketplaces.h"
#include "search/request_builder.h"
#include "search/result_ingestion.h"
#include "search/search_validation.h"

namespace {

constexpr int kHighestPage = 100;

platform::TDateTime NowLocal() {
  return platform::IncMilliSecond(platform::NowUTC(), -static_cast<int64_t>(platform::CurrentTimeZoneBias()) * 60000);
}

int IntOr(const TXWSDLInt* value, int fallback) { return value->IsNull() ? fallback : value->Value(); }

// A top-level category of the cached tree.
bool IsTopLevelCategory(const TCategoryTable& categories, int categoryId) {
  if (categoryId == 0) return false;
  const TCategoryRow* row = categories.Locate(std::to_string(categoryId));
  return row && row->CategoryLevel == 1;
}

}  // namespace

TSearchRun::TSearchRun(TDMDB& dm, THooks hooks, QLocale locale)
    : FDM(dm), FHooks(std::move(hooks)), FLocale(std::move(locale)) {}

void TSearchRun::EnableControls(bool enable) {
  FRunning = !enable;
  if (FHooks.EnableControls) FHooks.EnableControls(enable);
  if (enable) platform::ReturnFreedMemory();  // the pages read are gone; so goes their memory
}

void TSearchRun::SetStatusText(const QString& text) {
  if (FHooks.SetStatusText) FHooks.SetStatusText(text);
}

QString TSearchRun::Count(qint64 n) const { return FormatThousands(n, FLocale); }

void TSearchRun::ActSearchExecute() {
  if (FHooks.StopPictureDownload) FHooks.StopPictureDownload();
  TSearchMask mask = FHooks.ReadMask();
  TrimMask(mask);
  if (FHooks.WriteTrimmedTexts) FHooks.WriteTrimmedTexts(mask.SearchText, mask.Seller);
  const platform::TDateTime now = NowLocal();
  if (const auto failure = ValidateMask(mask, now, FLocale)) {
    FDM.Presenter().Show({TTaskKind::Error, failure->Headline, failure->Text});
    if (FHooks.FocusControl) FHooks.FocusControl(failure->FocusControl);
    if (failure->EnableControls) EnableControls(true);
    return;
  }
  if (FHooks.UpdateHistory) FHooks.UpdateHistory(mask);
  EnableControls(false);
  FDM.QryResults.EmptyDatabase();
  for (TeBay* component : {static_cast<TeBay*>(&FDM.eBayFinding), static_cast<TeBay*>(&FDM.eBayBrowse)})
    if (component->Busy()) component->Abort();

  const TRequestContext context{GlobalExclusions, now, platform::CurrentTimeZoneBias()};
  FDM.eBaySession.SetGlobalID(MarketplaceGlobalId(mask.Plattform).toStdString());
  FDM.OnEbayError = [this](TeBay&) { AfterEbayError(); };
  FPlattform = MarketplaceSiteSuffix(mask.Plattform);
  FProgress = 0;
  FRunningApi = Api;
  if (Api == TSearchApi::Browse) StartBrowse(mask, context);
  else StartFinding(mask, context);
}

void TSearchRun::StartFinding(const TSearchMask& mask, const TRequestContext& context) {
  TeBayFinding& finding = FDM.eBayFinding;
  BuildFindItemsAdvancedRequest(mask, context, *finding.findItemsAdvanced().Request());
  finding.SetOnSuccess([this](TeBay&) { FindItemsAdvancedSuccess(); });
  SetStatusText(QStringLiteral("Suche wird gestartet..."));
  if (!finding.Start()) AfterEbayError();
}

void TSearchRun::StartBrowse(const TSearchMask& mask, const TRequestContext& context) {
  TeBayBrowse& browse = FDM.eBayBrowse;
  if (const auto refusal = BrowseRefusal(mask, IsTopLevelCategory(FDM.QryCategories, mask.CategoryId))) {
    FDM.Presenter().Show({TTaskKind::Error, refusal->Headline, refusal->Text});
    if (FHooks.FocusControl) FHooks.FocusControl(refusal->FocusControl);
    EnableControls(true);
    return;
  }
  TBrowseSearchPlan plan = BuildBrowseSearchPlan(mask, context);
  if (!plan.NotHonoured.isEmpty())
    FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("Nicht alle Sucheinstellungen werden berücksichtigt"),
                          BrowseNotHonouredText(plan.NotHonoured)});
  browse.SearchRequest() = std::move(plan.Request);
  FBrowseRowFilter = plan.RowFilter;
  browse.SetOnSuccess([this](TeBay&) { BrowseSearchSuccess(); });
  SetStatusText(QStringLiteral("Suche wird gestartet..."));
  if (!browse.Start()) AfterEbayError();
}

TeBay& TSearchRun::Component() {
  if (FRunningApi == TSearchApi::Browse) return FDM.eBayBrowse;
  return FDM.eBayFinding;
}

void TSearchRun::ActCancelExecute() {
  if (Component().Busy()) Component().Abort();
  SetStatusText(QStringLiteral("%1 Artikel gefunden (Suche abgebrochen)").arg(Count(FDM.QryResults.Count())));
  EnableControls(true);
  if (FDM.QryResults.Count() > 0 && FHooks.StartPictureDownload) FHooks.StartPictureDownload();
}

void TSearchRun::AfterEbayError() {
  SetStatusText(QString());
  EnableControls(true);
}

void TSearchRun::FindItemsAdvancedSuccess() {
  const TeBayF_FindItemsAdvancedResponse& response = *FDM.eBayFinding.findItemsAdvanced().Response();
  const int requested = IntOr(FDM.eBayFinding.findItemsAdvanced().Request()->paginationInput()->pageNumber(), 1);
  // Only the answer to the first request is a first page, whatever a later answer claims to be.
  const bool firstPage = IntOr(response.paginationOutput()->pageNumber(), 0) < 2 && requested < 2;
  if (firstPage && !FirstPage(IntOr(response.paginationOutput()->totalEntries(), 0),
                              IntOr(response.paginationOutput()->totalPages(), 0) > 99))
    return;
  IngestPage(response);
  NextPageOrEnd(response);
}

bool TSearchRun::AskAndRetry(const TSearchMask& retried) {
  if (FHooks.WriteMask) FHooks.WriteMask(retried);
  ActSearchExecute();
  return false;
}

bool TSearchRun::FirstPage(qint64 totalEntries, bool tooMany) {
  TTaskPresenter& presenter = FDM.Presenter();
  if (totalEntries == 0) {
    TSearchMask mask = FHooks.ReadMask();
    const QString none = QStringLiteral("Keine Artikel gefunden");
    if (mask.Tippfehler) {
      if (presenter.Ask({TTaskKind::Confirmation, none, QStringLiteral("Möchten Sie die Suche ohne Tippfehler wiederholen?")})) {
        mask.Tippfehler = false;
        return AskAndRetry(mask);
      }
    } else if (HasSearchRestrictions(mask)) {
      if (presenter.Ask({TTaskKind::Confirmation, none, QStringLiteral("Möchten Sie die Suche ohne Sucheingrenzungen wiederholen?")})) {
        ResetMask(mask, false);
        return AskAndRetry(mask);
      }
    } else {
      presenter.Show({TTaskKind::Information, QStringLiteral("Es wurden keine Artikel gefunden."), QString()});
    }
    SetStatusText(QStringLiteral("0 Artikel gefunden"));
    EnableControls(true);
    return false;
  }
  if (!tooMany) {
    if (FHooks.SetProgressMaximum) FHooks.SetProgressMaximum(static_cast<int>(totalEntries));
  } else {
    const QString text = QStringLiteral(
        "Für Ihre Sucheinstellungen wurde eine sehr hohe Anzahl an Artikeln (%1 inkl. Dubletten) ermittelt. "
        "Diese liegt oberhalb der von eBay erlaubten Menge (10.000 inkl. Dubletten).\nEin Abruf der Artikel "
        "wird deshalb auf die erlaubte Menge beschränkt.\n\nMöchten Sie die Artikel trotzdem abrufen?").arg(Count(totalEntries));
    if (!presenter.Ask({TTaskKind::Warning, QStringLiteral("Zu hohe Artikelanzahl"), text})) {
      SetStatusText(QString());
      EnableControls(true);
      return false;
    }
    if (FHooks.SetProgressMaximum) FHooks.SetProgressMaximum(10000);
  }
  SetStatusText(QStringLiteral("Artikel werden abgerufen..."));
  return true;
}

void TSearchRun::IngestPage(const TeBayF_FindItemsAdvancedResponse& response) {
  const TeBayF_SearchItem_Array* items = response.searchResult()->item();
  // The page's count says how many items to read; never more than the page holds.
  const int count = std::min(IntOr(response.searchResult()->count(), items->Count()), items->Count());
  const platform::TDateTime now = NowLocal();
  for (int i = 0; i < count; ++i) {
    ++FProgress;
    if (FHooks.SetProgress)
      FHooks.SetProgress(FProgress, FProgress % 10 == 0
                                        ? QStringLiteral("Eingelesene Artikel: %1").arg(Count(FDM.QryResults.Count()))
                                        : QString());
    const TeBayF_SearchItem* item = items->Get(i);
    if (item->itemId()->IsNull() || FDM.QryResults.Contains(item->itemId()->Value())) continue;
    FDM.QryResults.Insert(RowFromSearchItem(*item, FDM.CategoryLookup(), now));
  }
}

void TSearchRun::NextPageOrEnd(const TeBayF_FindItemsAdvancedResponse& response) {
  TeBayFinding& finding = FDM.eBayFinding;
  TeBayF_FindItemsAdvancedRequest& request = *finding.findItemsAdvanced().Request();
  const int page = IntOr(response.paginationOutput()->pageNumber(), 1);
  const int totalPages = IntOr(response.paginationOutput()->totalPages(), 0);
  const int requested = IntOr(request.paginationInput()->pageNumber(), 1);
  // A service that answers an earlier page again (or no page number at all) would otherwise be
  // asked for the same page forever: the next page must lie beyond the one requested.
  if (page < totalPages && requested < kHighestPage && page + 1 > requested) {
    request.paginationInput()->pageNumber()->SetValue(page + 1);
    if (!finding.Start()) AfterEbayError();
    return;
  }
  EndSearch();
}

void TSearchRun::EndSearch() {
  SetStatusText(QStringLiteral("%1 Artikel gefunden").arg(Count(FDM.QryResults.Count())));
  EnableControls(true);
  if (FDM.QryResults.Count() > 0 && FHooks.StartPictureDownload) FHooks.StartPictureDownload();
}

void TSearchRun::BrowseSearchSuccess() {
  TeBayBrowse& browse = FDM.eBayBrowse;
  const qint64 requestedOffset = QString::fromStdString(browse.SearchRequest().Param("offset")).toLongLong();
  TBrowsePage page;
  std::string error;
  if (!ReadBrowsePage(browse.ResponseBody(), FDM.CategoryLookup(), NowLocal(), platform::CurrentTimeZoneBias(), page,
                      error)) {
    FDM.Presenter().Show({TTaskKind::Error, QStringLiteral("eBay-API-Fehler"),
                          QStringLiteral("Die Antwort der Browse API ist nicht lesbar: %1").arg(QString::fromStdString(error))});
    AfterEbayError();
    return;
  }
  if (requestedOffset == 0) {
    // eBay's warnings of a page that is answered all the same: one message per search.
    if (!page.Warnings.empty())
      FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("eBay hat nicht alle Sucheinstellungen angewandt"),
                            BrowseWarningsText(page.Warnings)});
    if (!FirstPage(page.Total, page.Total > kBrowseMaxListings)) return;
  }
  IngestBrowsePage(page);
  NextBrowsePageOrEnd(page, requestedOffset);
}

void TSearchRun::IngestBrowsePage(const TBrowsePage& page) {
  auto advance = [this] {
    ++FProgress;
    if (FHooks.SetProgress)
      FHooks.SetProgress(FProgress, FProgress % 10 == 0
                                        ? QStringLiteral("Eingelesene Artikel: %1").arg(Count(FDM.QryResults.Count()))
                                        : QString());
  };
  for (int i = static_cast<int>(page.Rows.size()); i < page.Listings; ++i) advance();  // without item number
  for (const TResultRow& row : page.Rows) {
    advance();
    if (!FBrowseRowFilter.Accepts(row) || FDM.QryResults.Contains(row.Nr)) continue;
    FDM.QryResults.Insert(row);
  }
}

void TSearchRun::NextBrowsePageOrEnd(const TBrowsePage& page, qint64 requestedOffset) {
  TeBayBrowse& browse = FDM.eBayBrowse;
  // eBay's total is an estimate: the result set goes on as long as a page names a next one. A
  // search reads 10,000 listings at most: offset + limit never passes that.
  const qint64 next = requestedOffset + kBrowsePageSize;
  if (page.Listings > 0 && page.HasNext && next + kBrowsePageSize <= kBrowseMaxListings) {
    browse.SearchRequest().SetParam("offset", std::to_string(next));
    if (!browse.Start()) AfterEbayError();
    return;
  }
  EndSearch();
}
