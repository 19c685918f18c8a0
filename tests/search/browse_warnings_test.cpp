// eBay's warnings of an answered Browse search in German: one text per code a user can act upon,
// eBay's own message for the rest, and the one message of a search.
#include <gtest/gtest.h>

#include "case_name.h"
#include "qstring_printer.h"
#include "search/browse_warnings.h"

namespace {

// One table row: the gtest case name; a warning given as code, eBay's English message and its
// parameters; and the German text expected for it.
struct WarningCase {
  const char* Name;
  TBrowseWarning Warning;
  const char* Text;
};

// Runs the single test below once for each WarningCase row of the instantiation that follows.
class BrowseWarningTexts : public ::testing::TestWithParam<WarningCase> {};

TEST_P(BrowseWarningTexts, GiveTheGermanTextOrEbaysMessage) {
  // BrowseWarningText returns a QString, so the UTF-8 expectation is converted first; the umlauts
  // and typographic quotes in the texts depend on this.
  EXPECT_EQ(BrowseWarningText(GetParam().Warning), QString::fromUtf8(GetParam().Text));
}

// Code 12002 appears twice. With a filterName parameter its text names the filter; without one it
// uses a general sentence. The last row's code has no German text, so eBay's message comes back
// unchanged. CaseName turns each row's Name into the gtest name.
INSTANTIATE_TEST_SUITE_P(
    Codes, BrowseWarningTexts,
    ::testing::Values(
        WarningCase{"InvalidFilterValueNamed", {"12002", "The price value is invalid.", {{"filterName", "price"}}},
                    "Der Wert des Filters „price“ ist ungültig; eBay hat ihn nicht angewandt."},
        WarningCase{"InvalidFilterValueUnnamed", {"12002", "The value is invalid.", {}},
                    "Ein Filterwert ist ungültig; eBay hat den Filter nicht angewandt."},
        WarningCase{"InvalidSeller", {"12003", "A seller 'username' provided in the request filters is invalid.", {}},
                    "Ein Verkäufername ist bei eBay unbekannt."},
        WarningCase{"InvalidSort", {"12008", "The 'sort' value is invalid.", {}},
                    "Die Sortierung ist ungültig; eBay sortiert nach bester Übereinstimmung."},
        WarningCase{"InvalidCategory", {"12009", "The 'category_ids' query parameter is invalid.", {}},
                    "Die Kategorie ist ungültig; eBay hat sie nicht angewandt."},
        WarningCase{"PickupIncomplete", {"12010", "There are four filters required for local pickup.", {}},
                    "Die Angaben zur Abholung (Land, PLZ, Umkreis) sind unvollständig oder ungültig; eBay hat den "
                    "Abholfilter nicht angewandt."},
        WarningCase{"DeliveryCountryMissing", {"12011", "'deliveryCountry' is a mandatory filter.", {}},
                    "Für die Artikelverfügbarkeit fehlt das Lieferland; eBay hat den Filter nicht angewandt."},
        WarningCase{"PriceWithoutCurrency", {"12012", "A valid 'price' filter and a valid 'priceCurrency'.", {}},
                    "Der Preisfilter braucht eine gültige Währung; eBay hat ihn nicht angewandt."},
        WarningCase{"SellerTypeNotOnMarketplace", {"12014", "The 'sellerAccountTypes' filter is not supported.", {}},
                    "Den Verkäufertyp (privat/gewerblich) filtert eBay auf diesem Marktplatz nicht; eBay hat den Filter "
                    "nicht angewandt."},
        WarningCase{"PostalCodeIgnored", {"12015", "The postal code filter value is invalid.", {}},
                    "Die PLZ passt nicht zum gewählten Land; eBay hat den Filter nicht angewandt."},
        WarningCase{"UnknownCodeKeepsEbaysMessage", {"12519", "The region filter will be ignored.", {}},
                    "The region filter will be ignored."}),
    [](const auto& info) { return CaseName(info.param.Name); });

// The repeated 12003 warning yields one line, and lines keep the order of first appearance. Each
// line reads "Hinweis <code>: <text>", and a blank line sets them apart from the closing sentence.
// 12519 has no German text, so its line carries the given message.
TEST(BrowseWarnings, OneMessageNamesEachWarningOnceAndSaysTheSearchGoesOn) {
  const std::vector<TBrowseWarning> warnings = {
      {"12003", "invalid seller", {}}, {"12519", "region ignored", {}}, {"12003", "invalid seller", {}}};
  EXPECT_EQ(BrowseWarningsText(warnings),
            "Hinweis 12003: Ein Verkäufername ist bei eBay unbekannt.\n"
            "Hinweis 12519: region ignored\n\n"
            "Die Suche wird fortgesetzt.");
  // With no warnings the result is empty, closing sentence included.
  EXPECT_EQ(BrowseWarningsText({}), "");
}

}  // namespace
