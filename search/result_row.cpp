/*
 * Keeps the result table's field list and cuts a row's texts to their column widths. ResultFields
 * builds its list on the first call, as a function-local static, and hands out that same vector on
 * every later call. CutToWidths applies CutToWidth to each text field of TResultRow: optional
 * fields go through CutText, which passes over nulls, and plain strings go to CutToWidth directly.
 * The cut counts UTF-8 characters, so a width limits characters, not bytes.
 */
#include "search/result_row.h"

#include <cstddef>

#include "ebaykit/text_util.h"

namespace {

using K = TResultFieldKind;

// Most texts are shorter than their width: those are left without a call.
void CutText(std::optional<std::string>& text, int width) {
  // The byte test only spares the call; CutToWidth repeats it itself, so leaving it out would
  // change nothing but speed.
  if (text && text->size() > static_cast<size_t>(width)) CutToWidth(*text, width);
}

}  // namespace

void CutToWidth(std::string& text, int width) {
  if (text.size() <= static_cast<size_t>(width)) return;  // no more characters than bytes
  // The text is shortened to the byte count that Utf8PrefixBytes gives for `width` characters, so
  // a multi-byte character is kept or dropped whole. For example, width 2 on "äöü" (6 bytes) keeps
  // the 4 bytes of "äö".
  text.resize(xeno::Utf8PrefixBytes(text, static_cast<size_t>(width)));
}

const std::vector<TResultField>& ResultFields() {
  // A function-local static is built once, on first use, and the language makes that first
  // initialization thread-safe. The entry order is the table order. Width 0 marks every non-text
  // field, and the text entries take their widths from the same ResultWidth constants that
  // CutToWidths uses, so both follow one change.
  static const std::vector<TResultField> fields = {
      {"Nr", "Artikel-Nr.", ResultWidth::Nr, K::Text, "", "QryResultsItemId"},
      {"Title", "Artikel", ResultWidth::Title, K::Text, "", "QryResultsTitle"},
      {"BuyItNowPrice", "Sofort kaufen", 0, K::Float, "0.00", "QryResultsBuyItNowPrice"},
      {"CurrentPrice", "Preis", 0, K::Float, "0.00", "QryResultsCurrentPrice"},
      {"BidCount", "Gebote", 0, K::Integer, "#", "QryResultsBidCount"},
      {"SubTitle", "Untertitel", ResultWidth::SubTitle, K::Text, "", "QryResultsSubTitle"},
      {"ListingType", "Angebotstyp", 0, K::Integer, "", "QryResultsListingType"},
      {"FeedbackScore", "Bewertungspunkte", 0, K::Integer, "", "QryResultsFeedbackScore"},
      {"PositiveFeedback", "Positives Feedback", 0, K::Float, "0.#", "QryResultsPositiveFeedback"},
      {"PostalCode", "PLZ", ResultWidth::PostalCode, K::Text, "", "QryResultsPostalCode"},
      {"Land", "Land", ResultWidth::Land, K::Text, "", "QryResultsCountry"},
      {"Currency", "Währung", ResultWidth::Currency, K::Text, "", "QryResultsCurrency"},
      {"StartTime", "Start", 0, K::DateTime, "", "QryResultsStartTime"},
      {"EndTime", "Angebotsende", 0, K::DateTime, "", "QryResultsEndTime"},
      {"PayPal", "PayPal", ResultWidth::YesNo, K::YesNo, "", "QryResultsPayPal"},
      {"RecentListing", "Neues Angebot", ResultWidth::YesNo, K::YesNo, "", "QryResultsRecentListing"},
      {"ShippingCost", "Versandkosten", 0, K::Float, "0.00", "QryResultsShippingCost"},
      {"Gesamt", "Gesamtpreis", 0, K::Float, "0.00", "QryResultsGesamt"},
      {"CountDown", "Restzeit", 0, K::Calculated, "", "QryResultsCountDown"},
      {"Category", "Kategorie", ResultWidth::Category, K::Text, "", "QryResultsCategory"},
      {"Category2", "Kategorie 2", ResultWidth::Category, K::Text, "", "QryResultsCategory2"},
      {"CategoryPath", "Kategorie-Pfad", ResultWidth::CategoryPath, K::Text, "", "QryResultsCategoryPath"},
      {"CategoryPath2", "Kategorie-Pfad 2", ResultWidth::CategoryPath, K::Text, "", "QryResultsCategoryPath2"},
      {"BestOfferEnabled", "Preisvorschlag", ResultWidth::YesNo, K::YesNo, "", "QryResultsBestOfferEnabled"},
      {"Location", "Artikelstandort", ResultWidth::Location, K::Text, "", "QryResultsLocation"},
      {"SellerUserName", "Verkäufer", ResultWidth::SellerUserName, K::Text, "", "QryResultsSellerUserName"},
      {"StoreName", "Shop", ResultWidth::StoreName, K::Text, "", "QryResultsStoreName"},
      {"StoreURL", "Shop-URL", ResultWidth::StoreURL, K::Text, "", "QryResultsStoreURL"},
      {"GalleryUrl", "Artikelbild", ResultWidth::GalleryUrl, K::Text, "", "QryResultsGalleryUrl"},
      {"Picture", "Bild", 0, K::Picture, "", "QryResultsPicture"},
      {"TopRatedSeller", "Top-Bewertung", ResultWidth::YesNo, K::YesNo, "", "QryResultsTopRatedSeller"},
      {"Condition", "Artikelzustand", ResultWidth::Condition, K::Text, "", "QryResultsCondition"},
      {"eBayPlus", "eBay Plus", ResultWidth::eBayPlus, K::Text, "", "QryResultseBayPlus"},
  };
  // The reference stays valid for the whole run, because it refers to the static.
  return fields;
}

// Nr, eBayPlus and the four Y/N fields are plain strings that are never null, so they go straight
// to CutToWidth. Numbers, times and Picture are not touched. The second category and path share
// the widths of the first.
void CutToWidths(TResultRow& row) {
  CutToWidth(row.Nr, ResultWidth::Nr);
  CutText(row.Title, ResultWidth::Title);
  CutText(row.SubTitle, ResultWidth::SubTitle);
  CutText(row.PostalCode, ResultWidth::PostalCode);
  CutText(row.Land, ResultWidth::Land);
  CutText(row.Currency, ResultWidth::Currency);
  CutToWidth(row.PayPal, ResultWidth::YesNo);
  CutToWidth(row.RecentListing, ResultWidth::YesNo);
  CutText(row.Category, ResultWidth::Category);
  CutText(row.Category2, ResultWidth::Category);
  CutText(row.CategoryPath, ResultWidth::CategoryPath);
  CutText(row.CategoryPath2, ResultWidth::CategoryPath);
  CutToWidth(row.BestOfferEnabled, ResultWidth::YesNo);
  CutText(row.Location, ResultWidth::Location);
  CutText(row.SellerUserName, ResultWidth::SellerUserName);
  CutText(row.StoreName, ResultWidth::StoreName);
  CutText(row.StoreURL, ResultWidth::StoreURL);
  CutText(row.GalleryUrl, ResultWidth::GalleryUrl);
  CutToWidth(row.TopRatedSeller, ResultWidth::YesNo);
  CutText(row.Condition, ResultWidth::Condition);
  CutToWidth(row.eBayPlus, ResultWidth::eBayPlus);
}
