// The Browse request of a mask: one case per mask field, the filter string and headers of a
// full mask, what is applied to the rows and what the warning names.
#include <gtest/gtest.h>

#include <functional>

#include "case_name.h"
#include "search/browse_request.h"
#include "search/countries.h"

namespace {

// 2024-03-05 18:04:09.120 local, one hour ahead of UTC (bias -60).
const platform::TDateTime kRequestNow = platform::EncodeDateTime(2024, 3, 5, 18, 4, 9, 120);
// The buying options sent when the mask asks for none in particular. All() puts this in front of
// every other filter.
const char* const kAllOptions = "buyingOptions:{AUCTION|FIXED_PRICE|BEST_OFFER|CLASSIFIED_AD}";

// Base mask: one keyword and the label of country 0, which the cases read as DE.
TSearchMask Mask() {
  TSearchMask m;
  m.SearchText = "fahrrad";
  m.CountryText = CountryLabel(0);
  return m;
}

// global lists excluded sellers in addition to the mask's own. kRequestNow and bias -60 are the
// basis for every end date.
TBrowseSearchPlan Plan(const TSearchMask& m, QStringList global = {}) {
  return BuildBrowseSearchPlan(m, {std::move(global), kRequestNow, -60});
}

// Filter is the expected filter parameter, verbatim. NotHonoured is the expected names of the
// fields left out, joined with ", ".
struct FieldCase {
  const char* Name;
  std::function<void(TSearchMask&)> Change;
  std::string Filter;  // the whole filter parameter
  const char* NotHonoured = "";
};

// Lets gtest print a case by its name.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.Name; }

class BrowseFieldMapping : public ::testing::TestWithParam<FieldCase> {};

// Checks both the filter text and the list of fields left out.
TEST_P(BrowseFieldMapping, GivesTheFilter) {
  TSearchMask m = Mask();
  GetParam().Change(m);
  const TBrowseSearchPlan plan = Plan(m);
  EXPECT_EQ(plan.Request.Param("filter"), GetParam().Filter);
  EXPECT_EQ(plan.NotHonoured.join(", ").toStdString(), GetParam().NotHonoured);
}

// For example, All("x") gives kAllOptions + ",x", and All("") gives kAllOptions alone.
std::string All(const std::string& more) { return kAllOptions + (more.empty() ? "" : "," + more); }

// Points worth a trace: searchInDescription comes before buyingOptions, and the other filters come
// after. "12,5" is sent as 12.5. A minimum alone is "[3]" and a maximum alone is "[..9]".
// Marketplace 4 prices in CHF. With EndDate 11, now (18:04:09.120 local, which is 17:04:09Z) plus
// one day gives 2024-03-06T17:04:09Z, without milliseconds. Best offer together with auctions
// sends only AUCTION.
INSTANTIATE_TEST_SUITE_P(
    Fields, BrowseFieldMapping,
    ::testing::Values(
        FieldCase{"EmptyMaskAsksForEveryBuyingOption", [](TSearchMask&) {}, kAllOptions},
        FieldCase{"Auctions", [](TSearchMask& m) { m.ItemType = 1; }, "buyingOptions:{AUCTION}"},
        // An auction with an open Buy It Now carries FIXED_PRICE at eBay.
        FieldCase{"BuyItNow", [](TSearchMask& m) { m.ItemType = 2; }, "buyingOptions:{FIXED_PRICE}"},
        FieldCase{"ShopOnlyCannotBeTold", [](TSearchMask& m) { m.ItemType = 3; }, "buyingOptions:{FIXED_PRICE}",
                  "Nur Shop-Artikel"},
        FieldCase{"BestOfferAlone", [](TSearchMask& m) { m.BestOfferOnly = true; }, "buyingOptions:{BEST_OFFER}"},
        FieldCase{"BestOfferWithAuctionsOnRows", [](TSearchMask& m) { m.BestOfferOnly = true; m.ItemType = 1; },
                  "buyingOptions:{AUCTION}"},
        FieldCase{"Description", [](TSearchMask& m) { m.IncludeDescription = true; },
                  std::string("searchInDescription:true,") + kAllOptions},
        FieldCase{"PriceRangeWithComma", [](TSearchMask& m) { m.PriceMin = "12,5"; m.PriceMax = "40"; },
                  All("price:[12.5..40],priceCurrency:EUR")},
        FieldCase{"MinimumPriceOnly", [](TSearchMask& m) { m.PriceMin = "3"; }, All("price:[3],priceCurrency:EUR")},
        FieldCase{"SwissMarketplacePricesInFrancs", [](TSearchMask& m) { m.PriceMax = "9"; m.Plattform = 4; },
                  All("price:[..9],priceCurrency:CHF")},
        FieldCase{"FreeShipping", [](TSearchMask& m) { m.FreeShipping = true; }, All("maxDeliveryCost:0")},
        FieldCase{"PayPalCannotBeHonoured", [](TSearchMask& m) { m.PayPal = true; }, kAllOptions, "PayPal"},
        FieldCase{"LocalPickUp", [](TSearchMask& m) { m.LocalPickUpOnly = true; },
                  All("deliveryOptions:{SELLER_ARRANGED_LOCAL_PICKUP}")},
        FieldCase{"PickUpWithinRadius",
                  [](TSearchMask& m) { m.LocalPickUpOnly = true; m.PostalCode = "10115"; m.MaxDistance = "25"; },
                  All("deliveryOptions:{SELLER_ARRANGED_LOCAL_PICKUP},pickupCountry:DE,pickupPostalCode:10115,"
                      "pickupRadius:25,pickupRadiusUnit:km")},
        FieldCase{"RadiusWithoutPickUpCannotBeHonoured", [](TSearchMask& m) { m.PostalCode = "10115"; m.MaxDistance = "25"; },
                  kAllOptions, "Umkreis"},
        FieldCase{"New", [](TSearchMask& m) { m.ItemCondition = 1; }, All("conditions:{NEW}")},
        FieldCase{"Used", [](TSearchMask& m) { m.ItemCondition = 2; }, All("conditions:{USED}")},
        FieldCase{"NoBids", [](TSearchMask& m) { m.BidRange = 1; }, All("bidCount:[..0]")},
        FieldCase{"UpToTenBids", [](TSearchMask& m) { m.BidRange = 5; }, All("bidCount:[..10]")},
        FieldCase{"MoreThanOneBid", [](TSearchMask& m) { m.BidRange = 6; }, All("bidCount:[2]")},
        FieldCase{"MoreThanThirtyBids", [](TSearchMask& m) { m.BidRange = 9; }, All("bidCount:[31]")},
        FieldCase{"EndsWithinOneDayInUtc", [](TSearchMask& m) { m.EndDate = 11; },
                  All("itemEndDate:[..2024-03-06T17:04:09Z]")},
        FieldCase{"EndTimeRange",
                  [](TSearchMask& m) {
                    // Local times go to UTC with bias -60: 08:00 becomes 07:00Z and 20:30 becomes
                    // 19:30Z.
                    m.EndDate = kEndDateTimeRange;
                    m.EndTimeFrom = platform::EncodeDateTime(2024, 3, 6, 8, 0, 0);
                    m.EndTimeTo = platform::EncodeDateTime(2024, 3, 7, 20, 30, 0);
                  },
                  All("itemEndDate:[2024-03-06T07:00:00Z..2024-03-07T19:30:00Z]")},
        FieldCase{"EndTimeRangeFromOnly",
                  [](TSearchMask& m) {
                    m.EndDate = kEndDateTimeRange;
                    m.EndTimeFrom = platform::EncodeDateTime(2024, 3, 6, 8, 0, 0);
                  },
                  All("itemEndDate:[2024-03-06T07:00:00Z]")},
        FieldCase{"EmptyTimeRangeSendsNothing", [](TSearchMask& m) { m.EndDate = kEndDateTimeRange; }, kAllOptions},
        FieldCase{"LocatedIn", [](TSearchMask& m) { m.LocatedIn = true; m.CountryText = "Österreich (AT)"; },
                  All("itemLocationCountry:AT")},
        FieldCase{"AvailableIn", [](TSearchMask& m) { m.AvailableIn = true; }, All("deliveryCountry:DE")},
        FieldCase{"Sellers", [](TSearchMask& m) { m.Seller = "anna;bert"; }, All("sellers:{anna|bert}")},
        FieldCase{"ExcludedSellers", [](TSearchMask& m) { m.ExcludeSeller = "carl;;dora"; },
                  All("excludeSellers:{carl}")},
        FieldCase{"Private", [](TSearchMask& m) { m.SellerBusinessType = 1; },
                  All("sellerAccountTypes:{INDIVIDUAL}")},
        FieldCase{"Business", [](TSearchMask& m) { m.SellerBusinessType = 2; },
                  All("sellerAccountTypes:{BUSINESS}")},
        FieldCase{"BusinessOnTheBritishMarketplace", [](TSearchMask& m) { m.SellerBusinessType = 2; m.Plattform = 5; },
                  All("sellerAccountTypes:{BUSINESS}")},
        // eBay knows no account types on the American or Canadian marketplace (warning 12014).
        FieldCase{"SellerTypeUnknownOnTheAmericanMarketplace",
                  [](TSearchMask& m) { m.SellerBusinessType = 1; m.Plattform = 6; }, kAllOptions, "Verkäufertyp"},
        FieldCase{"SellerTypeUnknownOnTheCanadianMarketplace",
                  [](TSearchMask& m) { m.SellerBusinessType = 2; m.Plattform = 3; }, kAllOptions, "Verkäufertyp"},
        FieldCase{"TopRatedOnRows", [](TSearchMask& m) { m.TopRatedSellerOnly = true; }, kAllOptions},
        FieldCase{"FeedbackOnRows", [](TSearchMask& m) { m.FeedbackScoreMin = "100"; }, kAllOptions},
        FieldCase{"QuantitiesCannotBeHonoured", [](TSearchMask& m) { m.MinQuantity = "2"; m.MaxQuantity = "5"; },
                  kAllOptions, "Verfügbare Menge, Verfügbare Menge bis"}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return CaseName(info.param.Name); });

// The expected filter below also fixes the order of all the filters in one request.
TEST(BrowseRequest, FullMaskGivesQueryFilterAndHeaders) {
  TSearchMask m = Mask();
  m.SearchText = "rotes fahrrad";
  m.CategoryId = 177831;
  m.IncludeDescription = true;
  m.PriceMin = "10";
  m.PriceMax = "99,90";
  m.ItemType = 1;
  m.ItemCondition = 2;
  // BidRange 3 is sent as bidCount:[..3].
  m.BidRange = 3;
  // EndDate 13 gives 2024-03-08T17:04:09Z, three days after now in UTC.
  m.EndDate = 13;
  m.LocatedIn = true;
  m.PostalCode = "10115";
  m.Seller = "anna";
  m.SellerBusinessType = 2;
  m.FreeShipping = true;
  // The global names are trimmed and the empty one is dropped: excludeSellers:{spammer|bot}.
  const TBrowseSearchPlan plan = Plan(m, {"  spammer ", "", "bot"});
  const TeBayBrowseSearchRequest& r = plan.Request;
  EXPECT_EQ(r.Param("q"), "rotes fahrrad");
  EXPECT_EQ(r.Param("category_ids"), "177831");
  EXPECT_EQ(r.Param("filter"),
            "searchInDescription:true,buyingOptions:{AUCTION},price:[10..99.90],priceCurrency:EUR,maxDeliveryCost:0,"
            "conditions:{USED},bidCount:[..3],itemEndDate:[..2024-03-08T17:04:09Z],itemLocationCountry:DE,"
            "sellers:{anna},excludeSellers:{spammer|bot},sellerAccountTypes:{BUSINESS}");
  EXPECT_EQ(r.Param("fieldgroups"), "MATCHING_ITEMS,EXTENDED") << "the city comes only with EXTENDED";
  EXPECT_EQ(r.Param("limit"), "200");
  EXPECT_EQ(r.Param("offset"), "0");
  // The end-user context is percent-encoded ("=" becomes %3D and "," becomes %2C), and Accept
  // comes last.
  EXPECT_EQ(r.HeaderLines(), (std::vector<std::string>{"X-EBAY-C-MARKETPLACE-ID: EBAY_DE",
                                                       "X-EBAY-C-ENDUSERCTX: contextualLocation=country%3DDE%2Czip%3D10115",
                                                       "Accept: application/json"}));
  EXPECT_TRUE(plan.NotHonoured.isEmpty());
}

// With Tippfehler set, q holds slip variants such as the swapped "lmape" instead of the typed word
// alone.
TEST(BrowseRequest, TypoSearchSendsTheVariantsWithoutTheTypedWord) {
  TSearchMask m = Mask();
  m.SearchText = "lampe";
  m.Tippfehler = true;
  const std::string q = Plan(m).Request.Param("q");
  EXPECT_NE(q, "lampe");
  EXPECT_NE(q.find("lmape"), std::string::npos) << q;
}

// Browse's q keeps the blanks of a typo variant: a plus sign is no AND there.
TEST(BrowseRequest, TypoVariantsKeepTheirBlanks) {
  // The variants of two words no longer fit into one q. Each query stays within 100 characters,
  // and the request's q is the first of them.
  TSearchMask m = Mask();
  m.SearchText = "rote lampe";
  m.Tippfehler = true;
  const TBrowseSearchPlan plan = Plan(m);
  ASSERT_GT(plan.Queries.size(), 1);
  for (const QString& q : plan.Queries) {
    EXPECT_LE(q.size(), 100) << q.toStdString();
    EXPECT_FALSE(q.contains(u'+')) << q.toStdString();
  }
  EXPECT_TRUE(plan.Queries.join(' ').contains("rote lmape")) << plan.Queries.join(' ').toStdString();
  EXPECT_EQ(plan.Request.Param("q"), plan.Queries.front().toStdString());
}

// The keyword text in Finding's syntax: q gets what Browse knows, the rows what it does not, and
// the warning before the search both the fields left out and the changed keywords.
TEST(BrowseRequest, FindingSyntaxIsTranslatedForQAndTheRows) {
  // q gets "lampe" without the wildcard, and the row filter drops titles that contain "defekt".
  // The warning is the fields left out, a blank line, and then the keyword changes with a closing
  // sentence. With nothing changed, the warning is empty.
  TSearchMask m = Mask();
  m.SearchText = "lampe* -defekt";
  m.PayPal = true;
  const TBrowseSearchPlan plan = Plan(m);
  EXPECT_EQ(plan.Request.Param("q"), "lampe");
  TResultRow kept, dropped;
  kept.Title = "Lampe, funktioniert";
  dropped.Title = "Lampe defekt";
  EXPECT_TRUE(plan.RowFilter.Accepts(kept));
  EXPECT_FALSE(plan.RowFilter.Accepts(dropped));
  EXPECT_EQ(BrowseWarningBeforeSearch(plan),
            "Die Browse API von eBay kann diese Sucheinstellungen nicht berücksichtigen: PayPal.\n"
            "Die Suche wird ohne sie durchgeführt.\n\n"
            "Ausschlüsse (-defekt) kann die Browse API nicht suchen: Artikel, deren Titel sie enthalten, werden aus "
            "dem Ergebnis entfernt.\n"
            "Platzhalter (*) kennt die Browse API nicht: lampe* wird ohne * verwendet.\n"
            "Die Suche wird mit den angepassten Suchbegriffen durchgeführt.");
  m.SearchText = "lampe";
  m.PayPal = false;
  EXPECT_EQ(BrowseWarningBeforeSearch(Plan(m)), "");
}

// With no keywords, the query string must not hold "q=" at all, not even an empty one.
TEST(BrowseRequest, CategoryOnlySearchHasNoKeywords) {
  TSearchMask m = Mask();
  m.SearchText.clear();
  m.CategoryId = 267;
  const TeBayBrowseSearchRequest r = Plan(m).Request;
  EXPECT_EQ(r.Param("q"), "");
  EXPECT_EQ(r.Param("category_ids"), "267");
  EXPECT_EQ(r.QueryString().find("q="), std::string::npos);
}

// Each Finding global id has a non-empty Browse id and a three-letter currency. NLBE, for example,
// maps to EBAY_BE.
TEST(BrowseRequest, EveryMarketplaceHasABrowseIdAndCurrency) {
  for (const char* id : {"EBAY-DE", "EBAY-AT", "EBAY-NLBE", "EBAY-ENCA", "EBAY-CH", "EBAY-GB", "EBAY-US", "EBAY-AU",
                         "EBAY-HK", "EBAY-MY", "EBAY-SG", "EBAY-ES", "EBAY-FR", "EBAY-IN", "EBAY-IT", "EBAY-NL",
                         "EBAY-PH", "EBAY-PL"}) {
    EXPECT_FALSE(BrowseMarketplaceId(id).isEmpty()) << id;
    EXPECT_EQ(MarketplaceCurrency(id).size(), 3) << id;
  }
  EXPECT_EQ(BrowseMarketplaceId("EBAY-GB"), "EBAY_GB");
  EXPECT_EQ(BrowseMarketplaceId("EBAY-NLBE"), "EBAY_BE");
  EXPECT_EQ(MarketplaceCurrency("EBAY-PL"), "PLN");
}

// Belgium and Canada each have a French side on the same Browse marketplace: eBay answers Dutch
// or English unless Accept-Language names the French locale.
TEST(BrowseRequest, TheFrenchSideOfBelgiumAndCanadaIsAskedByItsLocale) {
  // The French sides share the marketplace of their other language and differ only by
  // Accept-Language. Every other id gets an empty Accept-Language.
  const struct {
    const char* GlobalId;
    const char* MarketplaceId;
    const char* AcceptLanguage;
  } cases[] = {
      {"EBAY-FRBE", "EBAY_BE", "fr-BE"}, {"EBAY-NLBE", "EBAY_BE", ""}, {"EBAY-FRCA", "EBAY_CA", "fr-CA"},
      {"EBAY-ENCA", "EBAY_CA", ""},      {"EBAY-DE", "EBAY_DE", ""},   {"EBAY-FR", "EBAY_FR", ""},
      {"EBAY-CH", "EBAY_CH", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BrowseMarketplaceId(c.GlobalId), c.MarketplaceId) << c.GlobalId;
    EXPECT_EQ(BrowseAcceptLanguage(c.GlobalId), c.AcceptLanguage) << c.GlobalId;
  }
  // Header order: marketplace, then Accept-Language when set, then the encoded context, then
  // Accept.
  TeBayBrowseSearchRequest r;
  r.MarketplaceId = "EBAY_CA";
  r.AcceptLanguage = "fr-CA";
  r.EndUserContext = "contextualLocation=country=CA,zip=H2X";
  EXPECT_EQ(r.HeaderLines(), (std::vector<std::string>{"X-EBAY-C-MARKETPLACE-ID: EBAY_CA", "Accept-Language: fr-CA",
                                                       "X-EBAY-C-ENDUSERCTX: contextualLocation=country%3DCA%2Czip%3DH2X",
                                                       "Accept: application/json"}));
  r.Clear();
  // After Clear only the Accept line is left.
  EXPECT_TRUE(r.HeaderLines() == std::vector<std::string>{"Accept: application/json"});
}

// Fields Browse cannot filter are checked on each row. The feedback minimum includes 100 itself,
// an unknown score fails the minimum, and top-rated and best offer each need "Y".
TEST(BrowseRequest, RowsAreKeptByTheFieldsBrowseCannotFilter) {
  TSearchMask m = Mask();
  m.TopRatedSellerOnly = true;
  m.FeedbackScoreMin = "100";
  m.BestOfferOnly = true;
  m.ItemType = 2;
  const TBrowseRowFilter filter = Plan(m).RowFilter;
  TResultRow row;
  row.ListingType = 3;
  row.FeedbackScore = 100;
  row.TopRatedSeller = "Y";
  row.BestOfferEnabled = "Y";
  EXPECT_TRUE(filter.Accepts(row));
  row.FeedbackScore = 99;
  EXPECT_FALSE(filter.Accepts(row));
  // An unknown score cannot prove the minimum, so the row is left out.
  row.FeedbackScore.reset();  // unknown: not shown for a minimum
  EXPECT_FALSE(filter.Accepts(row));
  row.FeedbackScore = 500;
  row.TopRatedSeller = "N";
  EXPECT_FALSE(filter.Accepts(row));
  row.TopRatedSeller = "Y";
  row.BestOfferEnabled = "N";
  EXPECT_FALSE(filter.Accepts(row));
}

// With ItemType 2, codes 1, 3 and 4 pass, while 2 (an auction) and 5 (an advertisement) do not.
// With ItemType 0 an auction passes.
TEST(BrowseRequest, BuyItNowKeepsTheListingsThatCanBeBoughtAtOnce) {
  TSearchMask m = Mask();
  m.ItemType = 2;
  const TBrowseRowFilter filter = Plan(m).RowFilter;
  TResultRow row;
  for (const int type : {1, 3, 4}) {
    row.ListingType = type;
    EXPECT_TRUE(filter.Accepts(row)) << type;
  }
  for (const int type : {2, 5}) {
    row.ListingType = type;
    EXPECT_FALSE(filter.Accepts(row)) << type;
  }
  m.ItemType = 0;
  row.ListingType = 2;
  EXPECT_TRUE(Plan(m).RowFilter.Accepts(row));
}

// For example, Names("v", 3) gives v1, v2 and v3.
QStringList Names(const char* stem, int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << QStringLiteral("%1%2").arg(QString::fromLatin1(stem)).arg(i);
  return names;
}

// The mask's 2 names and 298 global ones make 300. The first 250 go into the filter: maske1,
// maske2 and Global1 to Global248. Global249 to Global298 are left out of the rows instead, with
// case not counting, so NotHonoured stays empty.
TEST(BrowseRequest, ExclusionsBeyondTwoHundredFiftyAreAppliedToTheRows) {
  TSearchMask m = Mask();
  m.ExcludeSeller = "maske1;maske2";
  const QStringList global = Names("Global", 298);  // 300 names in all
  const TBrowseSearchPlan plan = Plan(m, global);
  const QString filter = QString::fromStdString(plan.Request.Param("filter"));
  const qsizetype start = filter.indexOf("excludeSellers:{");
  ASSERT_GE(start, 0) << filter.toStdString();
  const qsizetype end = filter.indexOf('}', start);
  // 16 is the length of "excludeSellers:{".
  const QStringList sent = filter.mid(start + 16, end - start - 16).split('|');
  EXPECT_EQ(sent.size(), 250);
  EXPECT_EQ(sent.first(), "maske1");
  EXPECT_EQ(sent.last(), "Global248");
  EXPECT_TRUE(plan.NotHonoured.isEmpty());
  TResultRow row;
  row.ListingType = 3;
  for (const char* name : {"Global249", "global298", "GLOBAL260"}) {
    row.SellerUserName = name;
    EXPECT_FALSE(plan.RowFilter.Accepts(row)) << name << ": beyond the filter, left out of the rows";
  }
  for (const char* name : {"Global1", "somebody"}) {
    row.SellerUserName = name;
    EXPECT_TRUE(plan.RowFilter.Accepts(row)) << name << ": in the filter or not excluded";
  }
}

// Of 260 sellers, only v1 to v250 are sent, and the cut is named as a field not honoured.
TEST(BrowseRequest, MoreThanTwoHundredFiftySellersAreCutAndNamed) {
  TSearchMask m = Mask();
  m.Seller = Names("v", 260).join(';');
  const TBrowseSearchPlan plan = Plan(m);
  const std::string filter = plan.Request.Param("filter");
  // v250 is the last seller of the set.
  EXPECT_NE(filter.find("|v250}"), std::string::npos);
  EXPECT_EQ(filter.find("v251"), std::string::npos);
  EXPECT_EQ(plan.NotHonoured, QStringList{"Verkäufer (mehr als 250)"});
}

// An empty list gives empty text. Otherwise the names are joined with ", " inside the two fixed
// sentences.
TEST(BrowseRequest, WarningNamesTheFieldsLeftOut) {
  EXPECT_EQ(BrowseNotHonouredText({}), "");
  EXPECT_EQ(BrowseNotHonouredText({"PayPal", "Verfügbare Menge"}),
            "Die Browse API von eBay kann diese Sucheinstellungen nicht berücksichtigen: PayPal, Verfügbare Menge.\n"
            "Die Suche wird ohne sie durchgeführt.");
}

}  // namespace
