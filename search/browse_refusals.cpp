/*
 * Decides before a Browse search whether eBay would refuse it for any filters, returning a German
 * failure with its control name, or nothing when the search may go. The checks run in a fixed
 * order: the Indian marketplace first, then whether the search text leaves any query to send, then
 * the cases without a category, and last a top-level category searched without keywords. Keywords
 * are worked out with BrowseKeywordsOf, the same function the request builder uses, so both judge
 * the search text alike.
 */
#include "search/browse_refusals.h"

#include "search/browse_request.h"
#include "search/marketplaces.h"
#include "search/typo_variants.h"

std::optional<TValidationFailure> BrowseRefusal(const TSearchMask& m, bool topLevelCategory) {
  // eBay answers 12019 (409): the Indian marketplace is no longer served.
  if (MarketplaceGlobalId(m.Plattform) == QLatin1String("EBAY-IN"))
    return TValidationFailure{QStringLiteral("eBay Indien wird nicht mehr unterstützt"),
                              QStringLiteral("eBay Indien arbeitet nicht mehr als eigener Marktplatz; die Browse API "
                                             "von eBay sucht dort nicht. Bitte wählen Sie eine andere Plattform."),
                              QStringLiteral("CbxPlattform"), true};
  // Words to exclude are applied to the rows: they alone leave no keywords to send; so does a
  // single word longer than q.
  const TBrowseKeywords keywords = BrowseKeywordsOf(m);
  // True only when text was typed and the keyword translation left no query, for example a single
  // word longer than kBrowseKeywordsLength.
  const bool nothingToSend = !m.SearchText.isEmpty() && keywords.Queries.isEmpty();
  // A query to send satisfies eBay whatever the category, so the top-level category check below is
  // skipped then.
  if (!m.SearchText.isEmpty() && !nothingToSend) return std::nullopt;
  // No required or one-of title words remain, so the typed text held nothing but words to exclude.
  const bool onlyExclusions = nothingToSend && keywords.Titles.Required.isEmpty() && keywords.Titles.OneOf.isEmpty();
  // The call needs keywords or a category (12001); a seller alone is neither.
  if (m.CategoryId == 0 && nothingToSend && !onlyExclusions)
    return TValidationFailure{QStringLiteral("Suchbegriff zu lang"),
                              QStringLiteral("Die Browse API von eBay nimmt höchstens %1 Zeichen Suchbegriffe an, und "
                                             "kein Suchbegriff passt ganz hinein. Bitte kürzen Sie den Suchbegriff "
                                             "oder wählen Sie eine Kategorie.")
                                  .arg(kBrowseKeywordsLength),
                              QStringLiteral("CbxSearchText"), true};
  if (m.CategoryId == 0 && onlyExclusions)
    return TValidationFailure{QStringLiteral("Suche nur mit Ausschlüssen nicht möglich"),
                              QStringLiteral("Die Browse API von eBay sucht nicht nach Wörtern, die ausgeschlossen "
                                             "werden sollen, allein. Bitte geben Sie zusätzlich einen Suchbegriff ein "
                                             "oder wählen Sie eine Kategorie."),
                              QStringLiteral("CbxSearchText"), true};
  // Reached without a category only when the search text is empty; both cases with typed text
  // returned above.
  if (m.CategoryId == 0)
    return TValidationFailure{QStringLiteral("Suche nur nach Verkäufer nicht möglich"),
                              QStringLiteral("Die Browse API von eBay sucht nicht nach einem Verkäufer allein. Bitte "
                                             "geben Sie zusätzlich einen Suchbegriff ein oder wählen Sie eine Kategorie."),
                              QStringLiteral("CbxSearchText"), true};
  // eBay answers 12013 (409): a top-level category needs keywords.
  if (topLevelCategory)
    return TValidationFailure{QStringLiteral("Hauptkategorie ohne Suchbegriff"),
                              QStringLiteral("Die Browse API von eBay durchsucht eine Hauptkategorie nur zusammen mit "
                                             "einem Suchbegriff. Bitte geben Sie einen Suchbegriff ein oder wählen Sie "
                                             "eine Unterkategorie."),
                              QStringLiteral("CbxSearchText"), true};
  // A category below the top level is searched alone, with no keywords or with none left after
  // translation.
  return std::nullopt;
}
