// One row of the result table QryResults: the fields of one listing as plain values, and the
// table's field list with the German labels and the text widths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/datetime.h"

// One listing; std::nullopt is a null field. Y/N fields hold "Y" or "N".
struct TResultRow {
  // Written out so that a new row (a vector's emplace_back()) starts from the initializers below
  // alone: the compiler's own constructor would first clear the whole row to zero bytes.
  TResultRow() {}

  std::string Nr;  // eBay item number, unique within the table
  std::optional<std::string> Title;
  std::optional<double> BuyItNowPrice, CurrentPrice;
  std::optional<int> BidCount;  // only stored when greater than 0
  std::optional<std::string> SubTitle;
  std::optional<int> ListingType;  // 1..5, see ListingTypeCode
  std::optional<int64_t> FeedbackScore;
  std::optional<double> PositiveFeedback;
  std::optional<std::string> PostalCode, Land, Currency;
  std::optional<platform::TDateTime> StartTime, EndTime;  // local time
  std::string PayPal = "N", RecentListing = "N";
  std::optional<double> ShippingCost, Gesamt;
  std::optional<std::string> Category, Category2, CategoryPath, CategoryPath2;
  std::string BestOfferEnabled = "N";
  std::optional<std::string> Location, SellerUserName, StoreName, StoreURL, GalleryUrl;
  std::optional<std::string> Picture;  // bytes of the downloaded picture, written by the picture download only
  std::string TopRatedSeller = "N";
  std::optional<std::string> Condition;
  std::string eBayPlus = "N";
};

// Text widths of the fields, in characters; a longer value is cut.
namespace ResultWidth {
constexpr int Nr = 20;
constexpr int Title = 100;
constexpr int SubTitle = 100;
constexpr int PostalCode = 7;
constexpr int Land = 2;
constexpr int Currency = 3;
constexpr int YesNo = 1;  // PayPal, RecentListing, BestOfferEnabled, TopRatedSeller
constexpr int Category = 30;
constexpr int CategoryPath = 180;
constexpr int Location = 40;
constexpr int SellerUserName = 60;
constexpr int StoreName = 200;
constexpr int StoreURL = 200;
constexpr int GalleryUrl = 100;
constexpr int Condition = 50;
constexpr int eBayPlus = 50;
}  // namespace ResultWidth

enum class TResultFieldKind { Text, YesNo, Float, Integer, DateTime, Calculated, Picture };

struct TResultField {
  const char* Name;   // the column name
  const char* Label;  // display label; for Land and PayPal the field name
  int Width;          // text width in characters, 0 for non-text fields
  TResultFieldKind Kind;
  const char* DisplayFormat;  // "0.00", "0.#", "#" or "" for none
  const char* Component;      // the field's component name, e.g. "QryResultsItemId"
};

// Every field of the table in table order, the calculated CountDown ("Restzeit") included.
const std::vector<TResultField>& ResultFields();

// Cuts every text field to its width (whole UTF-8 characters).
void CutToWidths(TResultRow& row);
// Cuts a UTF-8 text after `width` characters; a text of at most `width` bytes stays untouched.
void CutToWidth(std::string& text, int width);
