// The Browse API's item_summary/search request of a search, built from the same mask snapshot as
// the Finding request. Browse filters most of the mask on the server; some fields it cannot
// filter are applied to the rows of the answer, and a few it cannot honour at all: those are named
// in one German warning before the search, which then goes on without them.
#pragma once

#include <QString>
#include <QSet>
#include <QStringList>

#include <optional>

#include "ebaykit/ebay_browse.h"
#include "search/browse_keywords.h"
#include "search/request_builder.h"
#include "search/result_row.h"
#include "search/search_mask.h"

// Listings per page and the most a search may read (offset + limit stays within it).
inline constexpr int kBrowsePageSize = 200;
inline constexpr int kBrowseMaxListings = 10000;
// Names per sellers or excludeSellers filter.
inline constexpr int kBrowseMaxSellers = 250;

// How Browse serves a mask field.
enum class TBrowseHandling {
  Unused,       // the field is empty or off
  Server,       // a query parameter, filter or header of the request
  Rows,         // the answer carries the data: rows that do not match are left out
  NotHonoured,  // nothing in request or answer can serve it: named in the warning
};

// The query of one search, in its parts, before it becomes the component's request.
struct TBrowseQuery {
  QString Q;            // keywords or their typo form
  QString CategoryIds;  // category_ids
  QStringList Filters;  // the parts of `filter`, joined by commas
  QString MarketplaceId;
  QString AcceptLanguage;  // the marketplace's locale where it has two languages
  QString Currency;     // the marketplace's currency, for the price filter
  QString CountryCode;  // of the marketplace, for the end-user context
  QString EndUserContext;
};

// One line per mask field: its control, its German label (as in the warning), how Browse serves
// it for a given mask, and what it adds to the query when the server filters it.
struct TBrowseFieldRule {
  const char* Field;
  const char* Label;
  TBrowseHandling (*Handling)(const TSearchMask& mask);
  void (*Apply)(const TSearchMask& mask, const TRequestContext& context, TBrowseQuery& query);  // null: none
};
const std::vector<TBrowseFieldRule>& BrowseFieldRules();

// The rows a search keeps, for the fields served on the rows.
struct TBrowseRowFilter {
  std::optional<qint64> FeedbackScoreMin;
  bool TopRatedSellerOnly = false;
  bool BestOfferOnly = false;
  bool BuyItNowOnly = false;  // fixed price, shop listings and auctions with Buy It Now
  QSet<QString> ExcludedSellers;  // lower-case: the exclusions beyond what the filter takes
  TBrowseTitleRules Titles;       // the keyword text's phrases, exclusions and words beyond q
  bool Accepts(const TResultRow& row) const;
};

struct TBrowseSearchPlan {
  TeBayBrowseSearchRequest Request;  // limit 200, offset 0
  TBrowseRowFilter RowFilter;
  QStringList NotHonoured;  // labels of the fields Browse cannot honour, in table order
  // q of each request: several for a typo search or an OR text longer than q takes; the request
  // carries the first. Empty without keywords.
  QStringList Queries;
  QStringList KeywordChanges;  // what the keyword text lost in translation, for the warning
};

// q of each request of the mask's keywords (the typo expressions, or the keyword text translated
// from Finding's syntax), the title rules and what the translation changed.
TBrowseKeywords BrowseKeywordsOf(const TSearchMask& mask);

// Builds the first page's request, the row filter and the list of fields left out.
TBrowseSearchPlan BuildBrowseSearchPlan(const TSearchMask& mask, const TRequestContext& context);

// The one warning before a search that leaves fields out; empty text when none is left out.
QString BrowseNotHonouredText(const QStringList& labels);
// The warning before a search of both: fields left out and the keyword text's changes; empty
// text when there is nothing to say.
QString BrowseWarningBeforeSearch(const TBrowseSearchPlan& plan);

// The Browse marketplace id ("EBAY_DE") and currency ("EUR") of a Finding Global ID ("EBAY-DE");
// empty texts for an unknown id.
QString BrowseMarketplaceId(const QString& globalId);
// The Accept-Language that picks the French side of a marketplace with two languages: "fr-BE"
// for EBAY-FRBE and "fr-CA" for EBAY-FRCA (eBay answers Dutch or English without it); empty for
// every other marketplace.
QString BrowseAcceptLanguage(const QString& globalId);
QString MarketplaceCurrency(const QString& globalId);

// A local instant as the Browse filters write it, in UTC without fractions: 2024-03-05T17:04:09Z.
QString BrowseUtcText(platform::TDateTime local, int timeZoneBias);
