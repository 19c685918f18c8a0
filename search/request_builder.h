// The findItemsAdvanced request of a search, built from the mask snapshot.
#pragma once

#include <QLocale>
#include <QStringList>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "search/search_mask.h"

struct TRequestContext {
  QStringList GlobalExclusions;    // the settings' exclusion list, one seller per line
  platform::TDateTime NowLocal = 0;
  int TimeZoneBias = 0;             // minutes, UTC = local + bias (in force now)
};

// Clears the request and fills it from a validated mask: output selectors, keywords (or their
// typo form), the item filters in their fixed order, description search, postal code, category
// and 100 entries on page 1.
void BuildFindItemsAdvancedRequest(const TSearchMask& mask, const TRequestContext& context,
                                   TeBayF_FindItemsAdvancedRequest& request);

// Appends an item filter with one value element per entry of values.
void AddItemFilter(TeBayF_FindItemsAdvancedRequest& request, const QString& name, const QStringList& values);

// Start and end of the end-time range of the mask in local time (0 = absent): the chosen span
// from now, or "Von" and "Bis" under "Zeitbereich".
void EndTimeWindow(const TSearchMask& mask, platform::TDateTime nowLocal, platform::TDateTime& start,
                   platform::TDateTime& end);

// A local instant as eBay's UTC text, e.g. 2024-03-05T17:04:09.120Z.
QString UtcText(platform::TDateTime local, int timeZoneBias);

// The global exclusion list as the settings keep it: comma text (quoted items, doubled quotes)
// split into its lines.
QStringList SplitCommaText(const QString& commaText);
