/*
 * Runs one watched search on its own session. Start validates the mask, builds either a Browse or
 * a Finding component and splits the keywords into expressions, one request each. Each answered
 * page goes through BrowsePage or FindingPage into Ingest, which records unseen listings in the
 * store and reports the new ones. A page that meets a known listing, the page cap or the end moves
 * on through NextRequestOrFinish to the next expression. Every ending leads to Finish, which
 * stores the search's state, logs a failure and calls OnDone.
 */
#include "app/core/watch_job.h"

#include "app/core/item_actions.h"
#include "data/database.h"
#include "data/ebay_error_messages.h"
#include "data/session_config.h"
#include "platform/timezone.h"
#include "search/browse_page.h"
#include "search/browse_refusals.h"
#include "search/marketplaces.h"
#include "search/request_builder.h"
#include "search/search_validation.h"
#include "search/typo_variants.h"
#include "shell/project_globals.h"
#include "shell/secret_mask.h"

namespace {

platform::TDateTime WatchNowLocal() {
  // The bias is in minutes and is subtracted: a bias of -60 gives UTC plus 3,600,000 ms, one hour
  // ahead.
  return platform::IncMilliSecond(platform::NowUTC(), -static_cast<int64_t>(platform::CurrentTimeZoneBias()) * 60000);
}

QDateTime UtcOfLocal(platform::TDateTime local) {
  // Zero or a negative value means no date and gives an invalid QDateTime; otherwise the parts are
  // read as local time and converted to UTC.
  if (local <= 0) return {};
  const platform::DateTimeParts p = platform::DecodeDateTime(local);
  return QDateTime(QDate(p.Year, p.Month, p.Day), QTime(p.Hour, p.Minute, p.Second, p.MilliSecond)).toUTC();
}

// One line for the list of watched searches and the log.
QString OneLine(QString text) { return text.replace(QStringLiteral("\n\n"), QStringLiteral(" – ")).replace('\n', ' '); }

}  // namespace

bool HasWatchKeys(const TeBaySession& session, TSearchApi api) {
  // Browse needs both the application and the certificate key; Finding needs only the application
  // key.
  if (api == TSearchApi::Browse) return !session.AppID().empty() && !session.CertID().empty();
  return !session.AppID().empty();
}

TSeenListing SeenListingOf(const QString& searchId, const TResultRow& row, const QString& siteDomain,
                           const QDateTime& now) {
  TSeenListing l;
  l.SearchId = searchId;
  l.ItemId = QString::fromStdString(row.Nr);
  l.FirstSeen = now;
  l.Title = QString::fromStdString(row.Title.value_or(std::string()));
  // When CurrentPrice tests false, the Buy It Now price is recorded instead.
  l.Price = row.CurrentPrice ? row.CurrentPrice : row.BuyItNowPrice;
  l.Currency = QString::fromStdString(row.Currency.value_or(std::string()));
  l.EndTime = row.EndTime ? UtcOfLocal(*row.EndTime) : QDateTime();
  l.Address = ListingPageUrl(siteDomain, l.ItemId);
  return l;
}

TWatchJob::TWatchJob(TWatchStore& store, TWatchedSearch search, TSearchMask mask, const TWatchSettings& settings,
                     const TCategoryLookup& categories)
    : FStore(store), FSearch(std::move(search)), FMask(std::move(mask)), FSettings(settings), FCategories(categories) {}

TWatchJob::~TWatchJob() {
  OnDone = nullptr;
  OnNewListing = nullptr;
  Abort();
}

void TWatchJob::Start() {
  FRunning = true;
  FFailed = false;
  FDatabaseFailed = false;
  FNew = 0;
  FPages = 0;
  // The previous state is read before anything can fail, so every Finish extends it.
  FPrevious = FStore.State(FSearch.Id);
  TrimMask(FMask);
  // Validation failures end the job before a session exists; OnDone then runs inside Start.
  if (const auto failure = ValidateMask(FMask, WatchNowLocal(), QLocale())) return Finish(true, OneLine(failure->Headline));
  FSession = std::make_unique<TeBaySession>();
  ConfigureSession(*FSession, FSettings.IniFileName);
  if (!HasWatchKeys(*FSession, FSettings.Api)) return Finish(true, QStringLiteral("Zugang fehlt"));
  FSession->SetGlobalID(MarketplaceGlobalId(FMask.Plattform).toStdString());
  FSiteDomain = GetSiteDomain(MarketplaceSiteSuffix(FMask.Plattform));
  // A typo search sends its variants in as many keyword expressions as the service needs; Browse
  // also splits an OR text longer than its q, as the window's search does.
  if (FSettings.Api == TSearchApi::Browse) {
    FExpressions = BrowseKeywordsOf(FMask).Queries;
    // An empty q still sends one request, which searches the category alone.
    if (FExpressions.isEmpty()) FExpressions = {QString()};  // words to exclude alone: the category is searched
  } else {
    // Finding packs the typo variants into expressions no longer than kFindingKeywordsLength;
    // without typo search or variants the mask's own text is the one expression.
    FExpressions = FMask.Tippfehler ? BuildTypoExpressions(FMask.SearchText, kFindingKeywordsLength) : QStringList();
    if (FExpressions.isEmpty()) FExpressions = {FMask.SearchText};
  }
  FExpression = 0;
  if (FSettings.Api == TSearchApi::Browse) {
    // A watched search has no category dialog at hand: the Browse rule on top-level categories
    // is left to eBay's answer.
    if (const auto refusal = BrowseRefusal(FMask, false)) return Finish(true, OneLine(refusal->Headline));
    FBrowse = std::make_unique<TeBayBrowse>();
    FBrowse->SetSession(FSession.get());
    if (FSettings.ApplicationToken) FBrowse->ShareApplicationToken(*FSettings.ApplicationToken);
    // Events arrive in the main thread, which is the completion queue the agent relies on.
    FBrowse->SetEventMode(emInMainThread);
    FBrowse->SetOnSuccess([this](TeBay&) { BrowsePage(); });
    FBrowse->SetOnError([this](TeBay&) { ComponentError(); });
  } else {
    FFinding = std::make_unique<TeBayFinding>();
    FFinding->SetSession(FSession.get());
    FFinding->SetEventMode(emInMainThread);
    FFinding->SetOnSuccess([this](TeBay&) { FindingPage(); });
    FFinding->SetOnError([this](TeBay&) { ComponentError(); });
  }
  StartRequest();
}

TSearchMask TWatchJob::RequestMask() const {
  TSearchMask mask = FMask;
  // FExpression is always in range here, because NextRequestOrFinish only starts a request after
  // checking it.
  mask.SearchText = FExpressions.at(FExpression);
  mask.Tippfehler = false;  // the expression holds the variants
  return mask;
}

void TWatchJob::StartRequest() {
  // The page count is reset per request, so kWatchMaxPages applies to each expression separately.
  FRequestPages = 0;
  const TRequestContext context{FSettings.GlobalExclusions, WatchNowLocal(), platform::CurrentTimeZoneBias()};
  if (FBrowse) {
    // The plan of the whole mask: its row filter holds the keyword text's title rules.
    TBrowseSearchPlan plan = BuildBrowseSearchPlan(FMask, context);
    const QString& q = FExpressions.at(FExpression);
    // An empty expression leaves the plan's own q in place.
    if (!q.isEmpty()) plan.Request.SetParam("q", q.toStdString());
    FBrowse->SearchRequest() = std::move(plan.Request);
    // Newest first is what makes stopping at the first known listing valid: everything after it is
    // older.
    FBrowse->SearchRequest().SetParam("sort", "newlyListed");
    FRowFilter = plan.RowFilter;
    // A request that cannot start ends the job through the same path as an eBay error.
    if (!FBrowse->Start()) ComponentError();
  } else {
    TeBayF_FindItemsAdvancedRequest& request = *FFinding->findItemsAdvanced().Request();
    BuildFindItemsAdvancedRequest(RequestMask(), context, request);
    request.sortOrder()->SetValue("StartTimeNewest");
    if (!FFinding->Start()) ComponentError();
  }
}

void TWatchJob::NextRequestOrFinish() {
  // The index is advanced before the comparison, so the last expression leads to Finish with "OK".
  if (++FExpression < FExpressions.size()) return StartRequest();
  Finish(false, QStringLiteral("OK"));
}

bool TWatchJob::Ingest(const std::vector<TResultRow>& rows) {
  ++FPages;
  ++FRequestPages;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  bool metKnown = false;
  std::vector<const TResultRow*> unseen;
  QList<TSeenListing> listings;
  for (const TResultRow& row : rows) {
    // Rows without an item number are skipped, and so are Browse rows the plan's row filter
    // rejects; Finding rows have no row filter.
    if (row.Nr.empty() || (FBrowse && !FRowFilter.Accepts(row))) continue;
    TSeenListing listing = SeenListingOf(FSearch.Id, row, FSiteDomain, now);
    if (FStore.IsSeen(FSearch.Id, listing.ItemId)) {
      metKnown = true;
      continue;
    }
    // The first run records what exists; those listings are not news to anyone.
    listing.Looked = !FPrevious.Recorded;
    unseen.push_back(&row);
    listings.append(std::move(listing));
  }
  // The page's records in one transaction, reported once they are written. Another process may
  // have met a listing at the same time: only the one whose insert created the record reports it.
  const QList<bool> created = FStore.RecordSeenAll(listings);
  for (qsizetype i = 0; i < created.size(); ++i) {
    // A search without a successful earlier run counts and reports nothing, even for listings it
    // creates.
    if (!created[i] || !FPrevious.Recorded) continue;
    ++FNew;
    if (OnNewListing) OnNewListing(FSearch, *unseen[static_cast<size_t>(i)]);
  }
  return metKnown;
}

void TWatchJob::BrowsePage() {
  TBrowsePage page;
  std::string error;
  if (!ReadBrowsePage(FBrowse->ResponseBody(), FCategories, WatchNowLocal(), platform::CurrentTimeZoneBias(), page, error))
    return Finish(true, QStringLiteral("Die Antwort der Browse API ist nicht lesbar: %1").arg(QString::fromStdString(error)));
  bool metKnown = false;
  try {
    metKnown = Ingest(page.Rows);
  } catch (const TDatabaseError& e) {
    FDatabaseFailed = true;
    return Finish(true, e.Message());
  }
  // The next page is asked for only while nothing known was met, the request stays under the page
  // cap, the page had listings and names a next one, and the next page would end within
  // kBrowseMaxListings.
  const qint64 next = page.Offset + kBrowsePageSize;
  if (!metKnown && FRequestPages < kWatchMaxPages && page.Listings > 0 && page.HasNext &&
      next + kBrowsePageSize <= kBrowseMaxListings) {
    // Only the offset changes; the rest of the request stays as StartRequest built it.
    FBrowse->SearchRequest().SetParam("offset", std::to_string(next));
    if (!FBrowse->Start()) ComponentError();
    return;
  }
  NextRequestOrFinish();
}

void TWatchJob::FindingPage() {
  const TeBayF_FindItemsAdvancedResponse& response = *FFinding->findItemsAdvanced().Response();
  const TeBayF_SearchItem_Array* items = response.searchResult()->item();
  const platform::TDateTime now = WatchNowLocal();
  std::vector<TResultRow> rows;
  for (int i = 0; i < items->Count(); ++i) {
    const TeBayF_SearchItem* item = items->Get(i);
    if (!item->itemId()->IsNull()) rows.push_back(RowFromSearchItem(*item, FCategories, now));
  }
  bool metKnown = false;
  try {
    metKnown = Ingest(rows);
  } catch (const TDatabaseError& e) {
    FDatabaseFailed = true;
    return Finish(true, e.Message());
  }
  const TeBayF_PaginationOutput* pages = response.paginationOutput();
  // A missing page number counts as 1 and a missing page count as 0, which ends the request.
  const int page = pages->pageNumber()->IsNull() ? 1 : pages->pageNumber()->Value();
  const int total = pages->totalPages()->IsNull() ? 0 : pages->totalPages()->Value();
  if (!metKnown && FRequestPages < kWatchMaxPages && page < total) {
    // The page number is set on the same request object, so the other parameters stay as built.
    FFinding->findItemsAdvanced().Request()->paginationInput()->pageNumber()->SetValue(page + 1);
    if (!FFinding->Start()) ComponentError();
    return;
  }
  NextRequestOrFinish();
}

void TWatchJob::ComponentError() {
  // Only one of the two components exists, and its error is the one reported.
  TeBay& component = FBrowse ? static_cast<TeBay&>(*FBrowse) : static_cast<TeBay&>(*FFinding);
  const QString text = FBrowse ? BrowseErrorText(component.Error(), QString::fromStdString(component.RequestType()))
                               : FindingErrorText(component.Error(), QStringLiteral("FindItemsAdvanced"));
  // Secrets are masked before the text reaches the state and the log.
  Finish(true, OneLine(MaskSecrets(text)));
}

void TWatchJob::Finish(bool failed, const QString& state) {
  FFailed = failed;
  FState = state;
  FRunning = false;
  TWatchState next = FPrevious;
  next.LastRun = QDateTime::currentDateTimeUtc();
  next.State = state;
  // Recorded turns true after the first run that does not fail and stays true, even after later
  // failures.
  next.Recorded = FPrevious.Recorded || !failed;
  try {
    FStore.SetState(FSearch.Id, next);
  } catch (const TDatabaseError& e) {
    WriteLog(llError, QStringLiteral("Suchagent: %1: %2").arg(FSearch.Txt, e.Message()));
  }
  if (failed) WriteLog(llWarning, QStringLiteral("Suchagent: %1: %2").arg(FSearch.Txt, state));
  // OnDone comes last because the agent may start other jobs from it.
  if (OnDone) OnDone(*this);
}

void TWatchJob::Abort() {
  // Either component may be null; only a busy one is aborted.
  for (TeBay* component : {static_cast<TeBay*>(FBrowse.get()), static_cast<TeBay*>(FFinding.get())})
    if (component && component->Busy()) component->Abort();
}
