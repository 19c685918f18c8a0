/*
 * Turns a search mask into a Browse search plan. A table of field rules gives, for each control,
 * its label, a function rating how this mask's value is handled (sent to the server, applied to
 * rows, not honoured or unused) and an optional function writing filters or headers into a
 * TBrowseQuery. BuildBrowseSearchPlan walks the rules in table order, gathers the labels of
 * settings that cannot be honoured, builds the row filter for what the server cannot filter, and
 * then fills the request parameters. ApplyMarketplace must run before the price, pick-up and
 * postal code rules, because those read the currency and country code it sets.
 */
#include "search/browse_request.h"

#include <QHash>

#include "search/countries.h"
#include "search/marketplaces.h"
#include "search/seller_list.h"
#include "search/typo_variants.h"

namespace {

using H = TBrowseHandling;

// True only when the whole text parses as a 64-bit integer; empty text gives false, so an empty
// box counts as unused.
bool IsInteger(const QString& text) {
  bool ok = false;
  text.toLongLong(&ok);
  return ok;
}

H ServerIf(bool set) { return set ? H::Server : H::Unused; }

// Browse returns only fixed-price listings unless the buying options say otherwise.
void ApplyBuyingOptions(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  // "Sofortkaufen": eBay lists an auction whose Buy It Now is still open with FIXED_PRICE among its
  // options, so FIXED_PRICE alone finds everything that can be bought at once.
  static const char* const kOptions[] = {"{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}", "{AUCTION}",
                                         "{FIXED_PRICE}", "{FIXED_PRICE}"};
  // A type outside 0..3 is treated as 0, all buying options; for example type 2 sends
  // buyingOptions:{FIXED_PRICE}.
  const int type = m.ItemType >= 0 && m.ItemType < 4 ? m.ItemType : 0;
  // Best offer narrows the options only for type 0; with a narrower type the options stay and the
  // rows are filtered instead (see BuildBrowseSearchPlan).
  const QString options = type == 0 && m.BestOfferOnly ? QStringLiteral("{BEST_OFFER}") : QString::fromLatin1(kOptions[type]);
  q.Filters << QStringLiteral("buyingOptions:") + options;
}

// The title rules go to the row filter, and the first of the queries later becomes q.
void PlanKeywords(const TSearchMask& m, TBrowseSearchPlan& plan) {
  TBrowseKeywords keywords = BrowseKeywordsOf(m);
  plan.RowFilter.Titles = std::move(keywords.Titles);
  plan.Queries = std::move(keywords.Queries);
  plan.KeywordChanges = std::move(keywords.Changes);
}

void ApplyDescription(const TSearchMask&, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << QStringLiteral("searchInDescription:true");
}

void ApplyCategory(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.CategoryIds = QString::number(m.CategoryId);
}

void ApplyMarketplace(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  const QString globalId = MarketplaceGlobalId(m.Plattform);
  q.MarketplaceId = BrowseMarketplaceId(globalId);
  q.AcceptLanguage = BrowseAcceptLanguage(globalId);
  q.Currency = MarketplaceCurrency(globalId);
  // The country code is the text after the first underscore of the marketplace id, "EBAY_DE"
  // giving "DE"; an unknown marketplace leaves the id empty, and mid(0) then gives an empty code.
  q.CountryCode = q.MarketplaceId.mid(q.MarketplaceId.indexOf('_') + 1);
}

// "12,50" becomes "12.50".
QString Price(const QString& typed) { return QString(typed).replace(',', '.'); }

void ApplyPrice(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  if (m.PriceMin.isEmpty() && m.PriceMax.isEmpty()) return;
  // A lower bound alone is written without the dots, as eBay's range filters take it.
  q.Filters << (m.PriceMax.isEmpty() ? QStringLiteral("price:[%1]").arg(Price(m.PriceMin))
                                     : QStringLiteral("price:[%1..%2]").arg(Price(m.PriceMin), Price(m.PriceMax)));
  // The currency filter is added only when the marketplace's currency is known.
  if (!q.Currency.isEmpty()) q.Filters << QStringLiteral("priceCurrency:") + q.Currency;
}

// A maximum alone; with a minimum the EdtPriceMin line sent both.
void ApplyMaximumPrice(const TSearchMask& m, const TRequestContext& c, TBrowseQuery& q) {
  // Skipping here when a minimum exists keeps a second price filter out of the list.
  if (m.PriceMin.isEmpty()) ApplyPrice(m, c, q);
}

void ApplyFreeShipping(const TSearchMask&, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << QStringLiteral("maxDeliveryCost:0");
}

void ApplyLocalPickUp(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << QStringLiteral("deliveryOptions:{SELLER_ARRANGED_LOCAL_PICKUP}");
  // The radius filters need both a postal code and a distance; the country comes from the
  // marketplace, so ApplyMarketplace must have run first.
  if (!m.PostalCode.isEmpty() && !m.MaxDistance.isEmpty())
    q.Filters << QStringLiteral("pickupCountry:") + q.CountryCode << QStringLiteral("pickupPostalCode:") + m.PostalCode
              << QStringLiteral("pickupRadius:") + m.MaxDistance << QStringLiteral("pickupRadiusUnit:km");
}

void ApplyCondition(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  // The rule runs only for conditions 1 and 2, so any value other than 1 here means used.
  q.Filters << (m.ItemCondition == 1 ? QStringLiteral("conditions:{NEW}") : QStringLiteral("conditions:{USED}"));
}

void ApplyBids(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  static const char* const kRanges[] = {"", "[..0]", "[..1]", "[..3]", "[..5]", "[..10]", "[2]", "[11]", "[21]", "[31]"};
  // Index 0 and values outside 1..9 send no filter; for example BidRange 3 sends bidCount:[..1].
  if (m.BidRange > 0 && m.BidRange < 10) q.Filters << QStringLiteral("bidCount:") + QString::fromLatin1(kRanges[m.BidRange]);
}

void ApplyEndTime(const TSearchMask& m, const TRequestContext& c, TBrowseQuery& q) {
  platform::TDateTime start, end;
  EndTimeWindow(m, c.NowLocal, start, end);
  // A bound of zero or less means that side is open; with both open nothing is sent.
  if (start <= 0 && end <= 0) return;
  const QString from = start > 0 ? BrowseUtcText(start, c.TimeZoneBias) : QString();
  const QString to = end > 0 ? BrowseUtcText(end, c.TimeZoneBias) : QString();
  // With an end the range may start empty ([..to]); without one only the start is written.
  q.Filters << (end > 0 ? QStringLiteral("itemEndDate:[%1..%2]").arg(from, to) : QStringLiteral("itemEndDate:[%1]").arg(from));
}

void ApplyLocatedIn(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << QStringLiteral("itemLocationCountry:") + GetCountryCode(m.CountryText);
}

void ApplyAvailableIn(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << QStringLiteral("deliveryCountry:") + GetCountryCode(m.CountryText);
}

void ApplyPostalCode(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  // The header's country comes from the marketplace, and the postal code is sent even when the
  // pick-up filters are not.
  q.EndUserContext = QStringLiteral("contextualLocation=country=%1,zip=%2").arg(q.CountryCode, m.PostalCode);
}

void ApplySellers(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  // Only the first kBrowseMaxSellers names are sent; SellersHandling marks a longer list as not
  // honoured.
  q.Filters << QStringLiteral("sellers:{%1}").arg(SplitSellerList(m.Seller).mid(0, kBrowseMaxSellers).join('|'));
}

// The mask's names come first, then the trimmed, non-blank lines of the global list. This order
// decides which names fit into the server filter and which are left to the rows; duplicates are
// kept.
QStringList ExcludedSellers(const TSearchMask& m, const QStringList& global) {
  QStringList excluded;
  if (!m.ExcludeSeller.isEmpty()) excluded = SplitSellerList(m.ExcludeSeller);
  for (const QString& line : global)
    if (!line.trimmed().isEmpty()) excluded << line.trimmed();
  return excluded;
}

// eBay takes 250 names per seller filter (more is refused with 12032); the rest are left out of
// the rows.
void ApplyExcludedSellers(const TSearchMask& m, const TRequestContext& c, TBrowseQuery& q) {
  const QStringList excluded = ExcludedSellers(m, c.GlobalExclusions);
  if (!excluded.isEmpty()) q.Filters << QStringLiteral("excludeSellers:{%1}").arg(excluded.mid(0, kBrowseMaxSellers).join('|'));
}

// The marketplaces where eBay knows a seller's account type (its Seller type's sellerAccountType).
bool SellerTypeKnownOn(const TSearchMask& m) {
  // Marketplace ids in the Browse form, so the mask's global id is converted before the lookup.
  static const QStringList kMarketplaces = {"EBAY_AT", "EBAY_BE", "EBAY_CH", "EBAY_DE", "EBAY_ES",
                                            "EBAY_FR", "EBAY_GB", "EBAY_IE", "EBAY_IT", "EBAY_PL"};
  return kMarketplaces.contains(BrowseMarketplaceId(MarketplaceGlobalId(m.Plattform)));
}

H SellerTypeHandling(const TSearchMask& m) {
  // Only 1 (individual) and 2 (business) are seller types; any other value leaves the setting
  // unused.
  if (m.SellerBusinessType != 1 && m.SellerBusinessType != 2) return H::Unused;
  return SellerTypeKnownOn(m) ? H::Server : H::NotHonoured;
}

// A seller list longer than eBay takes is cut; the seller box cannot be served in full then.
H SellersHandling(const TSearchMask& m) {
  if (m.Seller.isEmpty()) return H::Unused;
  // An empty list is unused; a list of up to kBrowseMaxSellers names is served in full.
  return SplitSellerList(m.Seller).size() > kBrowseMaxSellers ? H::NotHonoured : H::Server;
}

void ApplySellerType(const TSearchMask& m, const TRequestContext&, TBrowseQuery& q) {
  q.Filters << (m.SellerBusinessType == 1 ? QStringLiteral("sellerAccountTypes:{INDIVIDUAL}")
                                          : QStringLiteral("sellerAccountTypes:{BUSINESS}"));
}

// The exclusion line also carries the settings' global list, which the mask does not show.
H ExclusionHandling(const TSearchMask& m) { return m.ExcludeSeller.isEmpty() ? H::Unused : H::Server; }

}  // namespace

// Built once on first call. Its order is the order in which the apply functions run and the
// not-honoured labels are listed. Rules without an apply function only rate the setting; their
// value is sent by the rule named in the trailing comment or is not sent at all.
const std::vector<TBrowseFieldRule>& BrowseFieldRules() {
  // clang-format off
  static const std::vector<TBrowseFieldRule> rules = {
      // field                  label (as on the mask)                        handling for this mask                                                       server part
      {"CbxSearchText",         "Suchbegriff(e)",                              [](const TSearchMask& m) { return ServerIf(!m.SearchText.isEmpty()); },         nullptr},  // PlanKeywords
      {"ChkTippfehler",         "Tippfehlersuche",                             [](const TSearchMask& m) { return ServerIf(m.Tippfehler); },                    nullptr},  // in q
      {"ChkIncludeDescription", "Auch in Beschreibung & Untertitel suchen",    [](const TSearchMask& m) { return ServerIf(m.IncludeDescription); },            ApplyDescription},
      {"CbxCategory",           "Kategorie",                                   [](const TSearchMask& m) { return ServerIf(m.CategoryId != 0); },               ApplyCategory},
      {"CbxPlattform",          "Plattform",                                   [](const TSearchMask&) { return H::Server; },                                   ApplyMarketplace},
      {"CbxItemType",           "Nur Shop-Artikel",                            [](const TSearchMask& m) { return m.ItemType == 3 ? H::NotHonoured : H::Server; }, ApplyBuyingOptions},  // and rows for "Sofortkaufen"
      {"ChkBestOfferOnly",      "Preisvorschlag",                              [](const TSearchMask& m) { return !m.BestOfferOnly ? H::Unused : m.ItemType == 0 ? H::Server : H::Rows; }, nullptr},  // with the buying options
      {"EdtPriceMin",           "Preis von",                                   [](const TSearchMask& m) { return ServerIf(!m.PriceMin.isEmpty()); },           ApplyPrice},  // both bounds
      {"EdtPriceMax",           "bis",                                         [](const TSearchMask& m) { return ServerIf(!m.PriceMax.isEmpty()); },           ApplyMaximumPrice},
      {"ChkFreeShipping",       "Kostenloser Versand",                         [](const TSearchMask& m) { return ServerIf(m.FreeShipping); },                  ApplyFreeShipping},
      {"ChkPayPal",             "PayPal",                                      [](const TSearchMask& m) { return m.PayPal ? H::NotHonoured : H::Unused; },     nullptr},
      {"ChkLocalPickUpOnly",    "Abholung möglich",                            [](const TSearchMask& m) { return ServerIf(m.LocalPickUpOnly); },               ApplyLocalPickUp},
      {"CbxItemCondition",      "Artikelzustand",                              [](const TSearchMask& m) { return ServerIf(m.ItemCondition == 1 || m.ItemCondition == 2); }, ApplyCondition},
      {"CbxBidRange",           "Anzahl Gebote",                               [](const TSearchMask& m) { return ServerIf(m.BidRange > 0); },                  ApplyBids},
      {"CbxEndDate",            "Angebotsende",                                [](const TSearchMask& m) { return ServerIf(m.EndDate > 0); },                   ApplyEndTime},
      {"EdtEndTimeFrom",        "Von",                                         [](const TSearchMask& m) { return ServerIf(m.EndDate == kEndDateTimeRange && m.EndTimeFrom > 0); }, nullptr},  // with CbxEndDate
      {"EdtEndTimeTo",          "Bis",                                         [](const TSearchMask& m) { return ServerIf(m.EndDate == kEndDateTimeRange && m.EndTimeTo > 0); },   nullptr},  // with CbxEndDate
      {"ChkLocatedIn",          "Artikelstandort",                             [](const TSearchMask& m) { return ServerIf(m.LocatedIn); },                     ApplyLocatedIn},
      {"ChkAvailableIn",        "Artikelverfügbarkeit",                        [](const TSearchMask& m) { return ServerIf(m.AvailableIn); },                   ApplyAvailableIn},
      {"CbxCountry",            "Land",                                        [](const TSearchMask& m) { return ServerIf(m.LocatedIn || m.AvailableIn); },    nullptr},  // with the two boxes
      {"EdtPostalCode",         "PLZ",                                         [](const TSearchMask& m) { return ServerIf(!m.PostalCode.isEmpty()); },         ApplyPostalCode},
      {"EdtMaxDistance",        "Umkreis",                                     [](const TSearchMask& m) { return m.MaxDistance.isEmpty() ? H::Unused : m.LocalPickUpOnly ? H::Server : H::NotHonoured; }, nullptr},  // pick-up radius
      {"CbxSeller",             "Verkäufer (mehr als 250)",                    SellersHandling,                                                                ApplySellers},
      {"CbxExcludeSeller",      "Ausschließen",                                ExclusionHandling,                                                              ApplyExcludedSellers},  // and the global list
      {"CbxSellerBusinessType", "Verkäufertyp",                                SellerTypeHandling,                                                             ApplySellerType},
      {"ChkTopRatedSellerOnly", "Nur Verkäufer mit Top-Bewertung",             [](const TSearchMask& m) { return m.TopRatedSellerOnly ? H::Rows : H::Unused; }, nullptr},
      {"EdtFeedbackScoreMin",   "Bewertungspunkte mindestens",                 [](const TSearchMask& m) { return IsInteger(m.FeedbackScoreMin) ? H::Rows : H::Unused; }, nullptr},
      {"EdtMinQuantity",        "Verfügbare Menge",                            [](const TSearchMask& m) { return IsInteger(m.MinQuantity) ? H::NotHonoured : H::Unused; }, nullptr},
      {"EdtMaxQuantity",        "Verfügbare Menge bis",                        [](const TSearchMask& m) { return IsInteger(m.MaxQuantity) ? H::NotHonoured : H::Unused; }, nullptr},
  };
  // clang-format on
  return rules;
}

TBrowseKeywords BrowseKeywordsOf(const TSearchMask& m) {
  TBrowseKeywords keywords;
  // Empty text gives no queries, no title rules and no changes.
  if (m.SearchText.isEmpty()) return keywords;
  if (m.Tippfehler) keywords.Queries = BuildTypoExpressions(m.SearchText, kBrowseKeywordsLength, u' ');
  // When typo expressions come out empty, the plain translation below is used instead; the typo
  // path carries no title rules or changes.
  if (!keywords.Queries.isEmpty()) return keywords;
  // Nothing but exclusions leaves no q: the category alone is searched (without one the search
  // is refused before it starts).
  return TranslateBrowseKeywords(m.SearchText, kBrowseKeywordsLength);
}

bool TBrowseRowFilter::Accepts(const TResultRow& row) const {
  // A row without a feedback score counts as -1, so any minimum of zero or more rejects it.
  if (FeedbackScoreMin && row.FeedbackScore.value_or(-1) < *FeedbackScoreMin) return false;
  if (TopRatedSellerOnly && row.TopRatedSeller != "Y") return false;
  if (BestOfferOnly && row.BestOfferEnabled != "Y") return false;
  // Only listing types 1, 3 and 4 pass; an auction without Buy It Now (2) or an unknown type (0)
  // is dropped.
  if (BuyItNowOnly && row.ListingType != 1 && row.ListingType != 3 && row.ListingType != 4) return false;
  // A missing title is checked as the empty text.
  if (!Titles.IsEmpty() && !Titles.Accepts(QString::fromStdString(row.Title.value_or(std::string())))) return false;
  // The names are stored in lower case, so the seller is lowered before the lookup; a row without
  // a seller name passes.
  if (!ExcludedSellers.isEmpty() && row.SellerUserName &&
      ExcludedSellers.contains(QString::fromStdString(*row.SellerUserName).toLower()))
    return false;
  return true;
}

TBrowseSearchPlan BuildBrowseSearchPlan(const TSearchMask& mask, const TRequestContext& context) {
  TBrowseSearchPlan plan;
  TBrowseQuery query;
  for (const TBrowseFieldRule& rule : BrowseFieldRules()) {
    const TBrowseHandling handling = rule.Handling(mask);
    // A label appears once even if several rules produce it.
    if (handling == H::NotHonoured && !plan.NotHonoured.contains(QString::fromUtf8(rule.Label)))
      plan.NotHonoured << QString::fromUtf8(rule.Label);
    // The buying options are always sent (shop listings fall back to fixed price), and the
    // global exclusion list applies to every search, also with an empty exclusion box.
    const bool always = rule.Apply == ApplyBuyingOptions || rule.Apply == ApplyExcludedSellers;
    // The first 250 of a longer seller list are still asked for.
    const bool cut = rule.Apply == ApplySellers && handling == H::NotHonoured;
    // Rules without an apply function are skipped; the others run when their value is sent to the
    // server, and the two always-sent rules and the cut seller list also run.
    if (rule.Apply && (handling == H::Server || always || cut)) rule.Apply(mask, context, query);
  }
  const QStringList excluded = ExcludedSellers(mask, context.GlobalExclusions);
  // Names past the first kBrowseMaxSellers, which the server filter could not take, are checked on
  // the rows instead.
  for (qsizetype i = kBrowseMaxSellers; i < excluded.size(); ++i)
    plan.RowFilter.ExcludedSellers.insert(excluded[i].toLower());
  // For type 0 the buying options already ask for best offer; for the other types only the rows
  // can check it.
  if (mask.BestOfferOnly && mask.ItemType != 0) plan.RowFilter.BestOfferOnly = true;
  // Types 2 and 3 are both sent as fixed price, and the rows keep only listings with a Buy It Now
  // price.
  plan.RowFilter.BuyItNowOnly = mask.ItemType == 2 || mask.ItemType == 3;
  plan.RowFilter.TopRatedSellerOnly = mask.TopRatedSellerOnly;
  if (IsInteger(mask.FeedbackScoreMin)) plan.RowFilter.FeedbackScoreMin = mask.FeedbackScoreMin.toLongLong();
  PlanKeywords(mask, plan);
  // Without queries value(0) yields an empty string, so q is left out below.
  query.Q = plan.Queries.value(0);

  TeBayBrowseSearchRequest& r = plan.Request;
  if (!query.Q.isEmpty()) r.SetParam("q", query.Q.toStdString());
  if (!query.CategoryIds.isEmpty()) r.SetParam("category_ids", query.CategoryIds.toStdString());
  // All filters go in one parameter, separated by commas.
  if (!query.Filters.isEmpty()) r.SetParam("filter", query.Filters.join(',').toStdString());
  // The item's city comes only with EXTENDED; MATCHING_ITEMS keeps the listings themselves.
  r.SetParam("fieldgroups", "MATCHING_ITEMS,EXTENDED");
  // Offset 0 asks for the first page; later pages change the offset.
  r.SetParam("limit", std::to_string(kBrowsePageSize));
  r.SetParam("offset", "0");
  r.MarketplaceId = query.MarketplaceId.toStdString();
  r.AcceptLanguage = query.AcceptLanguage.toStdString();
  r.EndUserContext = query.EndUserContext.toStdString();
  return plan;
}

QString BrowseNotHonouredText(const QStringList& labels) {
  // Nothing to report gives an empty text; otherwise the labels are joined with commas.
  if (labels.isEmpty()) return {};
  return QStringLiteral("Die Browse API von eBay kann diese Sucheinstellungen nicht berücksichtigen: %1.\n"
                        "Die Suche wird ohne sie durchgeführt.")
      .arg(labels.join(QStringLiteral(", ")));
}

QString BrowseWarningBeforeSearch(const TBrowseSearchPlan& plan) {
  QStringList parts;
  if (!plan.NotHonoured.isEmpty()) parts << BrowseNotHonouredText(plan.NotHonoured);
  if (!plan.KeywordChanges.isEmpty())
    parts << plan.KeywordChanges.join(u'\n') + QStringLiteral("\nDie Suche wird mit den angepassten Suchbegriffen durchgeführt.");
  // The parts are separated by a blank line; with nothing to say the result is empty.
  return parts.join(QStringLiteral("\n\n"));
}

QString BrowseMarketplaceId(const QString& globalId) {
  static const QHash<QString, QString> kIds = {
      {"EBAY-DE", "EBAY_DE"}, {"EBAY-AT", "EBAY_AT"}, {"EBAY-NLBE", "EBAY_BE"}, {"EBAY-FRBE", "EBAY_BE"},
      {"EBAY-ENCA", "EBAY_CA"}, {"EBAY-FRCA", "EBAY_CA"}, {"EBAY-CH", "EBAY_CH"}, {"EBAY-GB", "EBAY_GB"},
      {"EBAY-US", "EBAY_US"}, {"EBAY-MOTOR", "EBAY_MOTORS_US"}, {"EBAY-AU", "EBAY_AU"}, {"EBAY-HK", "EBAY_HK"},
      {"EBAY-MY", "EBAY_MY"}, {"EBAY-SG", "EBAY_SG"}, {"EBAY-ES", "EBAY_ES"}, {"EBAY-FR", "EBAY_FR"},
      {"EBAY-IN", "EBAY_IN"}, {"EBAY-IT", "EBAY_IT"}, {"EBAY-NL", "EBAY_NL"}, {"EBAY-PH", "EBAY_PH"},
      {"EBAY-PL", "EBAY_PL"}, {"EBAY-IE", "EBAY_IE"},
  };
  // An unknown id gives an empty string. The two Belgian and the two Canadian ids share one
  // marketplace and are told apart only by BrowseAcceptLanguage.
  return kIds.value(globalId);
}

QString BrowseAcceptLanguage(const QString& globalId) {
  if (globalId == QLatin1String("EBAY-FRBE")) return QStringLiteral("fr-BE");
  if (globalId == QLatin1String("EBAY-FRCA")) return QStringLiteral("fr-CA");
  // Empty for every other marketplace, so no language header value is chosen for it.
  return {};
}

QString MarketplaceCurrency(const QString& globalId) {
  static const QHash<QString, QString> kCurrencies = {
      {"EBAY-DE", "EUR"}, {"EBAY-AT", "EUR"}, {"EBAY-NLBE", "EUR"}, {"EBAY-FRBE", "EUR"}, {"EBAY-ENCA", "CAD"},
      {"EBAY-FRCA", "CAD"}, {"EBAY-CH", "CHF"}, {"EBAY-GB", "GBP"}, {"EBAY-US", "USD"}, {"EBAY-MOTOR", "USD"},
      {"EBAY-AU", "AUD"}, {"EBAY-HK", "HKD"}, {"EBAY-MY", "MYR"}, {"EBAY-SG", "SGD"}, {"EBAY-ES", "EUR"},
      {"EBAY-FR", "EUR"}, {"EBAY-IN", "INR"}, {"EBAY-IT", "EUR"}, {"EBAY-NL", "EUR"}, {"EBAY-PH", "PHP"},
      {"EBAY-PL", "PLN"}, {"EBAY-IE", "EUR"},
  };
  // An unknown id gives an empty currency, and ApplyPrice then sends no currency filter.
  return kCurrencies.value(globalId);
}

QString BrowseUtcText(platform::TDateTime local, int timeZoneBias) {
  QString text = UtcText(local, timeZoneBias);  // 2024-03-05T17:04:09.120Z
  const qsizetype dot = text.lastIndexOf('.');
  // The fraction is dropped: "2024-03-05T17:04:09.120Z" becomes "2024-03-05T17:04:09Z"; text
  // without a dot is kept as it is.
  if (dot > 0) text = text.left(dot) + 'Z';
  return text;
}
