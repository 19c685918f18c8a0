/*
 * Runs a Finding or Browse search over several components at once and fills the result table.
 * There is one request per typo expression or Browse query, else one request, and each page is
 * keyed by request and page. The first pages of all requests are fetched before anything is
 * ingested, because their totals set each request's page count and whether to ask the user. After
 * that, pages arrive in any order into FArrived and are ingested strictly in reading order from
 * FNext. A failed page stops later pages, but earlier ones are still ingested.
 */
#include "app/core/search_run.h"

#include <algorithm>
#include <ctime>

#include "data/ebay_error_messages.h"
#include "platform/heap_tuning.h"
#include "platform/timezone.h"
#include "search/browse_refusals.h"
#include "search/format_thousands.h"
#include "search/marketplaces.h"
#include "search/request_builder.h"
#include "search/result_ingestion.h"
#include "search/search_validation.h"
#include "search/typo_variants.h"

namespace {

// Finding serves at most page 100 of a request, so a request's page count is clamped to this.
constexpr int kHighestFindingPage = 100;
constexpr int kFindingPageSize = 100;
// The most listings held in the result table, and the Browse total above which the user is asked.
constexpr qint64 kMostListings = 10000;

// Subtracts the zone bias, given in minutes, from UTC. A bias of -60 adds 3,600,000 ms, which is
// one hour.
platform::TDateTime NowLocal() {
  return platform::IncMilliSecond(platform::NowUTC(), -static_cast<int64_t>(platform::CurrentTimeZoneBias()) * 60000);
}

// A null value gives the fallback. The pointer itself is dereferenced, so it must not be null.
int IntOr(const TXWSDLInt* value, int fallback) { return value->IsNull() ? fallback : value->Value(); }

// Rounds up for positive b. For example, 250 and 100 give 3.
qint64 CeilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }

// A top-level category of the cached tree.
bool IsTopLevelCategory(const TCategoryTable& categories, int categoryId) {
  // Id 0 is never treated as a top-level category. The cached tree is looked up by the id's
  // decimal text, and only level 1 counts.
  if (categoryId == 0) return false;
  const TCategoryRow* row = categories.Locate(std::to_string(categoryId));
  return row && row->CategoryLevel == 1;
}

}  // namespace

TSearchRun::TSearchRun(TDMDB& dm, THooks hooks, QLocale locale)
    : FDM(dm), FHooks(std::move(hooks)), FLocale(std::move(locale)), FComponents(dm) {}

// The handlers set in StartRequests capture this object, which is why the data module's own
// components get plain handlers back here.
TSearchRun::~TSearchRun() {
  // The extra components go with this object: no call of theirs may still be running then, and
  // the data module's own components get their own error handlers back.
  AbortCalls([](TPageKey) { return true; });
  for (TeBay* component : {static_cast<TeBay*>(&FDM.eBayFinding), static_cast<TeBay*>(&FDM.eBayBrowse)})
    if (component->Busy()) component->Abort();
  TDMDB* dm = &FDM;
  FDM.eBayFinding.SetOnSuccess(nullptr);
  FDM.eBayFinding.SetOnError([dm](TeBay& sender) { dm->eBayFindingError(sender); });
  FDM.eBayBrowse.SetOnSuccess(nullptr);
  FDM.eBayBrowse.SetOnError([dm](TeBay& sender) { dm->eBayBrowseError(sender); });
}

// FRunning is the inverse of the controls' state. Every path that ends a search goes through here
// with true.
void TSearchRun::EnableControls(bool enable) {
  FRunning = !enable;
  if (FHooks.EnableControls) FHooks.EnableControls(enable);
  if (enable) platform::ReturnFreedMemory();  // the pages read are gone; so goes their memory
}

void TSearchRun::SetStatusText(const QString& text) {
  if (FHooks.SetStatusText) FHooks.SetStatusText(text);
}

QString TSearchRun::Count(qint64 n) const { return FormatThousands(n, FLocale); }

// Validation happens before anything is cleared, so a rejected mask leaves the previous results
// and running state untouched.
void TSearchRun::ActSearchExecute() {
  if (FHooks.StopPictureDownload) FHooks.StopPictureDownload();
  TSearchMask mask = FHooks.ReadMask();
  TrimMask(mask);
  if (FHooks.WriteTrimmedTexts) FHooks.WriteTrimmedTexts(mask.SearchText, mask.Seller);
  const platform::TDateTime now = NowLocal();
  if (const auto failure = ValidateMask(mask, now, FLocale)) {
    FDM.Presenter().Show({TTaskKind::Error, failure->Headline, failure->Text});
    if (FHooks.FocusControl) FHooks.FocusControl(failure->FocusControl);
    // Whether the controls come back is the validation result's decision, not this method's.
    if (failure->EnableControls) EnableControls(true);
    return;
  }
  if (FHooks.UpdateHistory) FHooks.UpdateHistory(mask);
  EnableControls(false);
  // The old results are dropped and every running page call is aborted before the new requests
  // start, so no page of the previous search can land in this one.
  FDM.QryResults.EmptyDatabase();
  AbortCalls([](TPageKey) { return true; });
  for (TeBay* component : {static_cast<TeBay*>(&FDM.eBayFinding), static_cast<TeBay*>(&FDM.eBayBrowse)})
    if (component->Busy()) component->Abort();

  const TRequestContext context{GlobalExclusions, now, platform::CurrentTimeZoneBias()};
  FDM.eBaySession.SetGlobalID(MarketplaceGlobalId(mask.Plattform).toStdString());
  // The data module's error path ends here, which clears the status and returns the window to
  // idle.
  FDM.OnEbayError = [this](TeBay&) { AfterEbayError(); };
  FPlattform = MarketplaceSiteSuffix(mask.Plattform);
  // The API is fixed for the whole run. Later pages and errors use FRunningApi, not Api.
  FRunningApi = Api;
  FErrorKind = xekNone;
  StartRequests(mask, context);
}

// One request per typo expression (or one with the mask's keywords); their first pages first.
void TSearchRun::StartRequests(const TSearchMask& mask, const TRequestContext& context) {
  // Resets every piece of per-search state. A retry calls ActSearchExecute from inside a page
  // handler, so nothing of the old run may survive this point.
  FMask = mask;
  FContext = context;
  FRequests.clear();
  FTypoVariants = 0;
  FPending.clear();
  FArrived.clear();
  FFirstPages = true;
  FNext = {};
  FFull = false;
  FFailedAt.reset();
  FFailedComponent = nullptr;
  FUnreadable.clear();
  FPagesRead = 0;
  const bool browse = FRunningApi == TSearchApi::Browse;
  QStringList keywords;  // one request each; none: one request with the mask's keywords
  if (browse) {
    // A refused Browse search has already shown its message and re-enabled the controls.
    if (!PrepareBrowse(mask, context, keywords)) return;
  } else if (mask.Tippfehler && !mask.SearchText.isEmpty()) {
    keywords = BuildTypoExpressions(mask.SearchText, kFindingKeywordsLength);
  }
  for (const QString& expression : keywords) {
    FRequests.push_back({expression});
    // Each ", "-separated part of an expression is one typo variant. For example, "a, b, c" adds
    // 3.
    if (mask.Tippfehler) FTypoVariants += static_cast<int>(expression.count(QStringLiteral(", "))) + 1;
  }
  // With no expressions there is one request that keeps the keywords built from the mask.
  if (FRequests.empty()) FRequests.push_back({});

  // A ParallelRequests of 0 or less still yields one component.
  const std::vector<TeBay*> components = browse ? FComponents.Browse(std::max(1, ParallelRequests))
                                                : FComponents.Finding(std::max(1, ParallelRequests));
  FSlots.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    // Set once per component: a retry starts the next search from inside a page's handler.
    if (!FHandled.contains(components[i])) {
      components[i]->SetOnSuccess([this, i](TeBay&) { PageSuccess(i); });
      components[i]->SetOnError([this, i](TeBay&) { PageError(i); });
      FHandled.insert(components[i]);
    }
    // A handler's captured index stays valid because Browse(n) and Finding(n) always return the
    // same objects in the same order.
    FSlots.push_back({components[i], std::nullopt});
  }
  // Only first pages are queued now. Later pages are queued in FirstPagesRead once the totals are
  // known.
  for (int r = 0; r < static_cast<int>(FRequests.size()); ++r) FPending.push_back({r, 1});
  SetStatusText(QStringLiteral("Suche wird gestartet..."));
  StartFreeSlots();
}

// A refusal is shown with its focus control, the controls are re-enabled and false is returned. A
// warning about ignored settings is shown but does not stop the search. The request template and
// row filter are kept for StartPage and ReadBrowsePageRows.
bool TSearchRun::PrepareBrowse(const TSearchMask& mask, const TRequestContext& context, QStringList& queries) {
  if (const auto refusal = BrowseRefusal(mask, IsTopLevelCategory(FDM.QryCategories, mask.CategoryId))) {
    FDM.Presenter().Show({TTaskKind::Error, refusal->Headline, refusal->Text});
    if (FHooks.FocusControl) FHooks.FocusControl(refusal->FocusControl);
    EnableControls(true);
    return false;
  }
  TBrowseSearchPlan plan = BuildBrowseSearchPlan(mask, context);
  const QString warning = BrowseWarningBeforeSearch(plan);
  if (!warning.isEmpty())
    FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("Nicht alle Sucheinstellungen werden berücksichtigt"), warning});
  queries = plan.Queries;
  FBrowseRequest = std::move(plan.Request);
  FBrowseRowFilter = plan.RowFilter;
  return true;
}

// Fills idle slots from the front of FPending. It stops once the queue is empty or a failure is
// recorded, and it also stops when a start fails, because PageFailed may already have ended the
// search.
void TSearchRun::StartFreeSlots() {
  for (TSlot& slot : FSlots) {
    if (slot.Job || slot.Component->Busy()) continue;
    if (FPending.empty() || FFailedAt) return;
    const TPageKey key = FPending.front();
    FPending.pop_front();
    if (!StartPage(slot, key)) return;
  }
}

// A Browse page copies the prepared request and sets q and offset, where offset is (page - 1)
// times kBrowsePageSize. A Finding page rebuilds the whole request from FMask each time. If Start
// fails, the job is cleared and the page fails with no component and no text, which EndWithError
// treats as a kit error.
bool TSearchRun::StartPage(TSlot& slot, TPageKey key) {
  const TRequestState& request = FRequests[key.Request];
  if (FRunningApi == TSearchApi::Browse) {
    auto& browse = static_cast<TeBayBrowse&>(*slot.Component);
    TeBayBrowseSearchRequest& r = browse.SearchRequest();
    r = FBrowseRequest;
    if (!request.Keywords.isEmpty()) r.SetParam("q", request.Keywords.toStdString());
    r.SetParam("offset", std::to_string(static_cast<qint64>(key.Page - 1) * kBrowsePageSize));
  } else {
    auto& finding = static_cast<TeBayFinding&>(*slot.Component);
    TeBayF_FindItemsAdvancedRequest& r = *finding.findItemsAdvanced().Request();
    BuildFindItemsAdvancedRequest(FMask, FContext, r);
    if (!request.Keywords.isEmpty()) r.keywords()->SetValue(request.Keywords.toStdString());
    r.paginationInput()->pageNumber()->SetValue(key.Page);
  }
  slot.Job = key;
  if (slot.Component->Start()) return true;
  slot.Job.reset();
  PageFailed(key, nullptr, QString());
  return false;
}

// Always returns a page. A null total or total-pages value counts as 0, and items without an id
// are skipped. For example, a count of 120 with 100 items reads 100.
std::optional<TSearchRun::TPageRows> TSearchRun::ReadFindingPage(TeBay& component, TPageKey key) {
  auto& finding = static_cast<TeBayFinding&>(component);
  const TeBayF_FindItemsAdvancedResponse& response = *finding.findItemsAdvanced().Response();
  TPageRows page;
  page.Total = IntOr(response.paginationOutput()->totalEntries(), 0);
  page.TotalPages = IntOr(response.paginationOutput()->totalPages(), 0);
  // A service that answers another page than the one asked for (or none) ends the request there.
  page.Last = IntOr(response.paginationOutput()->pageNumber(), 1) != key.Page;
  const TeBayF_SearchItem_Array* items = response.searchResult()->item();
  // The page's count says how many items to read; never more than the page holds.
  const int count = std::min(IntOr(response.searchResult()->count(), items->Count()), items->Count());
  const platform::TDateTime now = NowLocal();
  page.Rows.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TeBayF_SearchItem* item = items->Get(i);
    if (!item->itemId()->IsNull()) page.Rows.push_back(RowFromSearchItem(*item, FDM.CategoryLookup(), now));
  }
  return page;
}

// An unreadable body gives no page, and the parser's text goes into error. Rows the mask's filter
// rejects are dropped here, after Total is taken, so Total still counts them.
std::optional<TSearchRun::TPageRows> TSearchRun::ReadBrowsePageRows(TeBay& component, TPageKey, QString& error) {
  auto& browse = static_cast<TeBayBrowse&>(component);
  TBrowsePage read;
  std::string problem;
  if (!ReadBrowsePage(browse.ResponseBody(), FDM.CategoryLookup(), NowLocal(), platform::CurrentTimeZoneBias(), read,
                      problem)) {
    error = QString::fromStdString(problem);
    return std::nullopt;
  }
  TPageRows page;
  page.Total = read.Total;
  // eBay's total is an estimate: a page that names no next one ends the request.
  page.Last = read.Listings == 0 || !read.HasNext;
  // Only Browse sets More, which lets AdvancePast add pages beyond the first estimate.
  page.More = !page.Last;
  page.Warnings = std::move(read.Warnings);
  page.Rows.reserve(read.Rows.size());
  for (TResultRow& row : read.Rows)
    if (FBrowseRowFilter.Accepts(row)) page.Rows.push_back(std::move(row));
  return page;
}

// A slot without a job was aborted, and a stopped search ignores late answers. An unreadable page
// with no text gets "?" so that EndWithError still shows a message.
void TSearchRun::PageSuccess(size_t index) {
  TSlot& slot = FSlots[index];
  if (!slot.Job || !FRunning) return;
  const TPageKey key = *slot.Job;
  slot.Job.reset();
  QString error;
  std::optional<TPageRows> page = FRunningApi == TSearchApi::Browse ? ReadBrowsePageRows(*slot.Component, key, error)
                                                                    : ReadFindingPage(*slot.Component, key);
  if (!page) {
    PageFailed(key, nullptr, error.isEmpty() ? QStringLiteral("?") : error);
    return;
  }
  FArrived.emplace(key, std::move(*page));
  if (FFirstPages) {
    // While first pages are pending, FPending holds only first pages, so FArrived reaching the
    // request count means every first page is in.
    if (static_cast<int>(FArrived.size()) == static_cast<int>(FRequests.size())) FirstPagesRead();
    else StartFreeSlots();
    return;
  }
  IngestReadyPages();
}

void TSearchRun::PageError(size_t index) {
  TSlot& slot = FSlots[index];
  if (!slot.Job) return;
  const TPageKey key = *slot.Job;
  slot.Job.reset();
  // The job is cleared even for an aborted call or a stopped search. Only other errors count as a
  // failure.
  if (!FRunning || slot.Component->Error().EType == xekAborted) return;
  PageFailed(key, slot.Component, QString());
}

// The error of one page stops the calls for later pages; the pages before it are still read, so
// the search keeps what a one-at-a-time run would have read. Then the error is shown, once.
void TSearchRun::PageFailed(TPageKey key, TeBay* component, const QString& unreadable) {
  // Only the earliest failing page in TPageKey order is kept. A later failure after an earlier one
  // changes nothing, and an earlier one replaces it.
  if (FFailedAt && *FFailedAt < key) return;
  FFailedAt = key;
  FFailedComponent = component;
  FUnreadable = unreadable;
  FPending.clear();
  if (FFirstPages) {
    // Nothing is read before every first page is in: the search ends with the error now.
    AbortCalls([](TPageKey) { return true; });
    EndWithError();
    return;
  }
  // Only calls for pages after the failed one are aborted, and their arrived pages are dropped.
  // Pages before it keep running and are ingested up to the failure.
  AbortCalls([key](TPageKey running) { return key < running; });
  for (auto it = FArrived.begin(); it != FArrived.end();) it = key < it->first ? FArrived.erase(it) : std::next(it);
  IngestReadyPages();
}

// Clears the job first, so a handler that still fires for an aborted call finds no job and
// returns.
void TSearchRun::AbortCalls(const std::function<bool(TPageKey)>& which) {
  std::vector<TeBay*> aborted;
  for (TSlot& slot : FSlots) {
    if (!slot.Job || !which(*slot.Job)) continue;
    slot.Job.reset();
    slot.Component->RequestAbort();
    aborted.push_back(slot.Component);
  }
  // All were asked to stop before the first is waited for: they end side by side.
  for (TeBay* component : aborted) component->Abort();
}

// Sets each request's page count from its first page. For Finding, 250 total pages gives 100, and
// 0 pages on a non-last page gives 1. For Browse, the count is the total divided by
// kBrowsePageSize, rounded up, then capped at kBrowseMaxListings / kBrowsePageSize.
void TSearchRun::FirstPagesRead() {
  FFirstPages = false;
  qint64 total = 0;
  for (int r = 0; r < static_cast<int>(FRequests.size()); ++r) {
    const TPageRows& first = FArrived.at({r, 1});
    TRequestState& request = FRequests[r];
    request.Total = first.Total;
    total += first.Total;
    if (FRunningApi == TSearchApi::Browse) {
      // eBay lets a search read 10,000 listings at most: offset + limit never passes that.
      const qint64 pages = std::min<qint64>(CeilDiv(first.Total, kBrowsePageSize), kBrowseMaxListings / kBrowsePageSize);
      request.Pages = first.Last ? 1 : static_cast<int>(std::max<qint64>(1, pages));
    } else {
      request.Pages = first.Last ? 1 : std::clamp(first.TotalPages, 1, kHighestFindingPage);
    }
  }
  ShowBrowseWarnings();
  // Totals include duplicates across requests. For Finding, 9901 entries make 100 pages, which is
  // more than 99, so the user is asked.
  const bool tooMany = FRunningApi == TSearchApi::Browse ? total > kMostListings
                                                         : CeilDiv(total, kFindingPageSize) > 99;
  if (!FirstPage(total, tooMany)) {
    // FirstPage returned false because nothing was found, the user declined, or a retry started.
    // In the first two cases the run has already stopped.
    if (!FRunning) FArrived.clear();  // (a retry has started a search of its own)
    return;
  }
  if (FHooks.SetProgressMaximum) FHooks.SetProgressMaximum(PagesPlanned());
  for (int r = 0; r < static_cast<int>(FRequests.size()); ++r)
    for (int p = 2; p <= FRequests[r].Pages; ++p) FPending.push_back({r, p});
  IngestReadyPages();
}

// eBay's warnings of the first pages, answered all the same: one message per search.
void TSearchRun::ShowBrowseWarnings() {
  // Finding pages carry no warnings, so nothing is shown for Finding.
  std::vector<TBrowseWarning> warnings;
  for (int r = 0; r < static_cast<int>(FRequests.size()); ++r) {
    const std::vector<TBrowseWarning>& page = FArrived.at({r, 1}).Warnings;
    warnings.insert(warnings.end(), page.begin(), page.end());
  }
  if (!warnings.empty())
    FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("eBay hat nicht alle Sucheinstellungen angewandt"),
                          BrowseWarningsText(warnings)});
}

int TSearchRun::PagesPlanned() const {
  int pages = 0;
  for (const TRequestState& request : FRequests) pages += request.Pages;
  return pages;
}

// The changed mask is written to the window because ActSearchExecute reads its mask from there.
// Returning false stops the old run's FirstPagesRead.
bool TSearchRun::AskAndRetry(const TSearchMask& retried) {
  if (FHooks.WriteMask) FHooks.WriteMask(retried);
  ActSearchExecute();
  return false;
}

// With zero results, a retry without typo variants is offered before a retry without restrictions,
// and the offer is based on the window's current mask. Declining either ends with "0 Artikel
// gefunden". Declining the too-many warning ends with an empty status.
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
  if (tooMany) {
    const QString text = QStringLiteral(
        "Für Ihre Sucheinstellungen wurde eine sehr hohe Anzahl an Artikeln (%1 inkl. Dubletten) ermittelt. "
        "Diese liegt oberhalb der von eBay erlaubten Menge (10.000 inkl. Dubletten).\nEin Abruf der Artikel "
        "wird deshalb auf die erlaubte Menge beschränkt.\n\nMöchten Sie die Artikel trotzdem abrufen?").arg(Count(totalEntries));
    if (!presenter.Ask({TTaskKind::Warning, QStringLiteral("Zu hohe Artikelanzahl"), text})) {
      SetStatusText(QString());
      EnableControls(true);
      return false;
    }
  }
  SetStatusText(QStringLiteral("Artikel werden abgerufen..."));
  return true;
}

// Ingests the pages that are next in reading order, then keeps the calls busy or ends the search.
void TSearchRun::IngestReadyPages() {
  // The checks run in a fixed order: first reaching the failed page, then a full table or no
  // requests left, then the next page not having arrived yet, which waits for more answers.
  while (FRunning) {
    if (FFailedAt && !(FNext < *FFailedAt)) {
      EndWithError();
      return;
    }
    if (FFull || FNext.Request >= static_cast<int>(FRequests.size())) {
      AbortCalls([](TPageKey) { return true; });
      EndSearch();
      return;
    }
    const auto arrived = FArrived.find(FNext);
    if (arrived == FArrived.end()) break;
    const TPageKey key = arrived->first;
    // The page is moved out before erasing its entry, because AdvancePast may erase more entries
    // from FArrived.
    const TPageRows page = std::move(arrived->second);
    FArrived.erase(arrived);
    IngestPage(page);
    AdvancePast(key, page);
  }
  if (FRunning) StartFreeSlots();
}

// Rows whose Nr is already in the table are skipped, so duplicates across requests and pages count
// once. The table stops at kMostListings, and FFull is also set when a page fills it exactly.
void TSearchRun::IngestPage(const TPageRows& page) {
  for (const TResultRow& row : page.Rows) {
    if (FDM.QryResults.Count() >= static_cast<size_t>(kMostListings)) {
      FFull = true;
      break;
    }
    if (!FDM.QryResults.Contains(row.Nr)) FDM.QryResults.Insert(row);
  }
  if (FDM.QryResults.Count() >= static_cast<size_t>(kMostListings)) FFull = true;
  ++FPagesRead;
  if (FHooks.SetProgress)
    FHooks.SetProgress(FPagesRead, QStringLiteral("Eingelesene Artikel: %1").arg(Count(FDM.QryResults.Count())));
}

// The page after `key` in reading order; a page that ends its request drops the request's rest,
// and the last page counted on that still names a next one adds that page.
void TSearchRun::AdvancePast(TPageKey key, const TPageRows& page) {
  TRequestState& request = FRequests[key.Request];
  // For example, with 5 pages planned, a last page at 3 sets Pages to 3 and drops the queued,
  // running and arrived pages of that request.
  if (page.Last && key.Page < request.Pages) {
    const int dropped = request.Pages - key.Page;
    request.Pages = key.Page;
    std::erase_if(FPending, [&](TPageKey pending) { return pending.Request == key.Request; });
    AbortCalls([&](TPageKey running) { return running.Request == key.Request; });
    std::erase_if(FArrived, [&](const auto& entry) { return entry.first.Request == key.Request; });
    if (FHooks.SetProgressMaximum && dropped > 0) FHooks.SetProgressMaximum(PagesPlanned());
  } else if (page.More && key.Page == request.Pages && key.Page < kBrowseMaxListings / kBrowsePageSize) {
    // More listings than the first page's estimate: one page at a time while pages name a next
    // one, within the 10,000 listings a search may read.
    ++request.Pages;
    // The added page goes to the front of the queue so it is called next. With Pages 3, page 3
    // with More sets Pages to 4, and FNext becomes {r, 4}.
    FPending.push_front({key.Request, request.Pages});
    if (FHooks.SetProgressMaximum) FHooks.SetProgressMaximum(PagesPlanned());
  }
  // After a request's last page, reading continues with the next request's page 1, which was
  // ingested into FArrived in the first phase.
  FNext = key.Page < request.Pages ? TPageKey{key.Request, key.Page + 1} : TPageKey{key.Request + 1, 1};
}

// Typo variants are only counted when typo search was on. Pictures are only fetched when there are
// results.
void TSearchRun::EndSearch() {
  FPending.clear();
  FArrived.clear();
  QString status = QStringLiteral("%1 Artikel gefunden").arg(Count(FDM.QryResults.Count()));
  if (FTypoVariants > 0)
    status += FRequests.size() == 1
                  ? QStringLiteral(" (%1 Tippfehler-Varianten in 1 Abfrage)").arg(Count(FTypoVariants))
                  : QStringLiteral(" (%1 Tippfehler-Varianten in %2 Abfragen)")
                        .arg(Count(FTypoVariants), Count(static_cast<qint64>(FRequests.size())));
  SetStatusText(status);
  EnableControls(true);
  if (FDM.QryResults.Count() > 0 && FHooks.StartPictureDownload) FHooks.StartPictureDownload();
}

// The failed page's error, shown by the data module as for a single call; then the window is idle.
void TSearchRun::EndWithError() {
  FPending.clear();
  FArrived.clear();
  // The failure is copied and cleared before the error handler runs, because that handler may end
  // the search.
  TeBay* component = FFailedComponent;
  const QString unreadable = FUnreadable;
  FFailedAt.reset();
  FFailedComponent = nullptr;
  if (component) {
    FErrorKind = component->Error().EType;
    if (FRunningApi == TSearchApi::Browse) FDM.eBayBrowseError(*component);
    else FDM.eBayFindingError(*component);
    // FErrorKind keeps the component's error type for whoever reads it after the search.
    return;  // the data module's hook returns the window to idle
  }
  FErrorKind = xekKit;
  // A failed start carries no text, so no message is shown and the search just goes idle.
  if (!unreadable.isEmpty())
    FDM.Presenter().Show({TTaskKind::Error, QStringLiteral("eBay-API-Fehler"),
                          QStringLiteral("Die Antwort der Browse API ist nicht lesbar: %1").arg(unreadable)});
  AfterEbayError();
}

// Keeps the rows read so far and shows their count; only the queued, arrived and running pages are
// dropped.
void TSearchRun::ActCancelExecute() {
  FPending.clear();
  FArrived.clear();
  FFailedAt.reset();
  AbortCalls([](TPageKey) { return true; });
  SetStatusText(QStringLiteral("%1 Artikel gefunden (Suche abgebrochen)").arg(Count(FDM.QryResults.Count())));
  EnableControls(true);
  if (FDM.QryResults.Count() > 0 && FHooks.StartPictureDownload) FHooks.StartPictureDownload();
}

// Clears the status and returns the window to idle after any error.
void TSearchRun::AfterEbayError() {
  SetStatusText(QString());
  EnableControls(true);
}
