W='/work/wt-e/'
def sub(p, old, new):
    s=open(W+p).read(); assert old in s, (p, old[:80]); s=s.replace(old,new,1); open(W+p,'w').write(s)

sub('search/browse_request.h','''#include "ebaykit/ebay_browse.h"
''','''#include "ebaykit/ebay_browse.h"
#include "search/browse_keywords.h"
''')
sub('search/browse_request.h','''  QSet<QString> ExcludedSellers;  // lower-case: the exclusions beyond what the filter takes
''','''  QSet<QString> ExcludedSellers;  // lower-case: the exclusions beyond what the filter takes
  TBrowseTitleRules Titles;       // the keyword text's phrases, exclusions and words beyond q
''')
sub('search/browse_request.h','''  QStringList NotHonoured;  // labels of the fields Browse cannot honour, in table order
};''','''  QStringList NotHonoured;  // labels of the fields Browse cannot honour, in table order
  // q of each request: several for a typo search or an OR text longer than q takes; the request
  // carries the first. Empty without keywords.
  QStringList Queries;
  QStringList KeywordChanges;  // what the keyword text lost in translation, for the warning
};''')
sub('search/browse_request.h','''// The one warning before a search that leaves fields out; empty text when none is left out.
QString BrowseNotHonouredText(const QStringList& labels);''','''// The one warning before a search that leaves fields out; empty text when none is left out.
QString BrowseNotHonouredText(const QStringList& labels);
// The warning before a search of both: fields left out and the keyword text's changes; empty
// text when there is nothing to say.
QString BrowseWarningBeforeSearch(const TBrowseSearchPlan& plan);''')

sub('search/browse_request.cpp','''void ApplyKeywords(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.Q = m.Tippfehler ? BuildTypoVariants(m.SearchText) : m.SearchText;
}
''','''// q of every request: the typo expressions, or the keyword text translated from the Finding syntax.
void PlanKeywords(const TSearchMask& m, TBrowseSearchPlan& plan) {
  if (m.SearchText.isEmpty()) return;
  if (m.Tippfehler) plan.Queries = BuildTypoExpressions(m.SearchText, kBrowseKeywordsLength, u' ');
  if (!plan.Queries.isEmpty()) return;
  TBrowseKeywords keywords = TranslateBrowseKeywords(m.SearchText, kBrowseKeywordsLength);
  plan.RowFilter.Titles = std::move(keywords.Titles);
  if (keywords.Queries.isEmpty()) {
    // Nothing but exclusions: Browse needs a q, so the text goes as typed; the titles are
    // checked as well.
    plan.Queries = QStringList{m.SearchText};
    return;
  }
  plan.Queries = std::move(keywords.Queries);
  plan.KeywordChanges = std::move(keywords.Changes);
}
''')
sub('search/browse_request.cpp','''[](const TSearchMask& m) { return ServerIf(!m.SearchText.isEmpty()); },         ApplyKeywords},''','''[](const TSearchMask& m) { return ServerIf(!m.SearchText.isEmpty()); },         nullptr},  // PlanKeywords''')
sub('search/browse_request.cpp','''  if (!ExcludedSellers.isEmpty() && row.SellerUserName &&''','''  if (!Titles.IsEmpty() && !Titles.Accepts(QString::fromStdString(row.Title.value_or(std::string())))) return false;
  if (!ExcludedSellers.isEmpty() && row.SellerUserName &&''')
sub('search/browse_request.cpp','''  if (IsInteger(mask.FeedbackScoreMin)) plan.RowFilter.FeedbackScoreMin = mask.FeedbackScoreMin.toLongLong();
''','''  if (IsInteger(mask.FeedbackScoreMin)) plan.RowFilter.FeedbackScoreMin = mask.FeedbackScoreMin.toLongLong();
  PlanKeywords(mask, plan);
  query.Q = plan.Queries.value(0);
''')
sub('search/browse_request.cpp','''QString BrowseMarketplaceId(const QString& globalId) {''','''QString BrowseWarningBeforeSearch(const TBrowseSearchPlan& plan) {
  QStringList parts;
  if (!plan.NotHonoured.isEmpty()) parts << BrowseNotHonouredText(plan.NotHonoured);
  if (!plan.KeywordChanges.isEmpty())
    parts << plan.KeywordChanges.join(u'\\n') + QStringLiteral("\\nDie Suche wird mit den angepassten Suchbegriffen durchgeführt.");
  return parts.join(QStringLiteral("\\n\\n"));
}

QString BrowseMarketplaceId(const QString& globalId) {''')

# search run
sub('app/core/search_run.cpp','''  const bool browse = FRunningApi == TSearchApi::Browse;
  if (mask.Tippfehler && !mask.SearchText.isEmpty()) {
    const QStringList variants = BuildTypoVariantList(mask.SearchText);
    const QStringList expressions =
        SplitTypoExpressions(variants, browse ? kBrowseKeywordsLength : kFindingKeywordsLength);
    for (const QString& expression : expressions) {
      FRequests.push_back({expression});
      FTypoVariants += static_cast<int>(expression.count(QStringLiteral(", "))) + 1;
    }
  }
  if (FRequests.empty()) FRequests.push_back({});
  if (browse && !PrepareBrowse(mask, context)) return;
''','''  const bool browse = FRunningApi == TSearchApi::Browse;
  QStringList keywords;  // one request each; none: one request with the mask's keywords
  if (browse) {
    if (!PrepareBrowse(mask, context, keywords)) return;
  } else if (mask.Tippfehler && !mask.SearchText.isEmpty()) {
    keywords = BuildTypoExpressions(mask.SearchText, kFindingKeywordsLength);
  }
  for (const QString& expression : keywords) {
    FRequests.push_back({expression});
    if (mask.Tippfehler) FTypoVariants += static_cast<int>(expression.count(QStringLiteral(", "))) + 1;
  }
  if (FRequests.empty()) FRequests.push_back({});
''')
sub('app/core/search_run.cpp','''bool TSearchRun::PrepareBrowse(const TSearchMask& mask, const TRequestContext& context) {''','''bool TSearchRun::PrepareBrowse(const TSearchMask& mask, const TRequestContext& context, QStringList& queries) {''')
sub('app/core/search_run.cpp','''  TBrowseSearchPlan plan = BuildBrowseSearchPlan(mask, context);
  if (!plan.NotHonoured.isEmpty())
    FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("Nicht alle Sucheinstellungen werden berücksichtigt"),
                          BrowseNotHonouredText(plan.NotHonoured)});
  FBrowseRequest = std::move(plan.Request);''','''  TBrowseSearchPlan plan = BuildBrowseSearchPlan(mask, context);
  const QString warning = BrowseWarningBeforeSearch(plan);
  if (!warning.isEmpty())
    FDM.Presenter().Show({TTaskKind::Warning, QStringLiteral("Nicht alle Sucheinstellungen werden berücksichtigt"), warning});
  queries = plan.Queries;
  FBrowseRequest = std::move(plan.Request);''')
sub('app/core/search_run.h','''  bool PrepareBrowse(const TSearchMask& mask, const TRequestContext& context);''','''  // The Browse request, its row filter and q of each request; false when Browse refuses the search.
  bool PrepareBrowse(const TSearchMask& mask, const TRequestContext& context, QStringList& queries);''')
