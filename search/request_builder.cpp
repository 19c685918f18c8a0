/*
 * Fills a Finding findItemsAdvanced request from a search mask. The public builder clears the
 * request and sets output selectors and keywords. It then calls the helper groups, whose order
 * fixes the order of the item filters, and ends with the end-time range and the first page of 100
 * entries. Each helper adds a filter only when its mask field is set or parses. EndTimeWindow and
 * UtcText turn the end-time choice into UTC texts.
 */
#include "search/request_builder.h"

#include "search/countries.h"
#include "search/seller_list.h"
#include "search/typo_variants.h"

namespace {

// True only when the text parses as a 64-bit integer, so an empty text or "12a" adds no filter.
bool IsInteger(const QString& text) {
  bool ok = false;
  text.toLongLong(&ok);
  return ok;
}

void AddFlag(TeBayF_FindItemsAdvancedRequest& r, bool on, const char* name) {
  if (on) AddItemFilter(r, QString::fromLatin1(name), {QStringLiteral("true")});
}

void AddListingType(TeBayF_FindItemsAdvancedRequest& r, int itemType) {
  // Index 0 means any type and adds nothing. Index 1 adds auctions with and without Buy It Now, 2
  // fixed price, auctions with Buy It Now and shop listings, and 3 shop listings only.
  static const QStringList kTypes[] = {
      {}, {"Auction", "AuctionWithBIN"}, {"FixedPrice", "AuctionWithBIN", "StoreInventory"}, {"StoreInventory"}};
  if (itemType > 0 && itemType < 4) AddItemFilter(r, QStringLiteral("ListingType"), kTypes[itemType]);
}

void AddBids(TeBayF_FindItemsAdvancedRequest& r, int bidRange) {
  struct Range {
    const char* Min;
    const char* Max;
  };
  // Null bounds are left out: range 1 asks for at most 0 bids, range 6 for at least 2, and indexes
  // outside the table add nothing.
  static constexpr Range kRanges[] = {{nullptr, nullptr}, {nullptr, "0"}, {nullptr, "1"}, {nullptr, "3"},
                                      {nullptr, "5"},     {nullptr, "10"}, {"2", nullptr}, {"11", nullptr},
                                      {"21", nullptr},    {"31", nullptr}};
  if (bidRange <= 0 || bidRange >= static_cast<int>(std::size(kRanges))) return;
  if (kRanges[bidRange].Min) AddItemFilter(r, QStringLiteral("MinBids"), {QString::fromLatin1(kRanges[bidRange].Min)});
  if (kRanges[bidRange].Max) AddItemFilter(r, QStringLiteral("MaxBids"), {QString::fromLatin1(kRanges[bidRange].Max)});
}

void AddExclusions(TeBayF_FindItemsAdvancedRequest& r, const TSearchMask& m, const QStringList& global) {
  // The mask's own exclusions come first, then the trimmed non-empty lines of the global list. All
  // go into one ExcludeSeller filter, and none is added when both are empty.
  QStringList excluded;
  if (!m.ExcludeSeller.isEmpty()) excluded = SplitSellerList(m.ExcludeSeller);
  for (const QString& line : global)
    if (!line.trimmed().isEmpty()) excluded << line.trimmed();
  if (!excluded.isEmpty()) AddItemFilter(r, QStringLiteral("ExcludeSeller"), excluded);
}

void AddLocation(TeBayF_FindItemsAdvancedRequest& r, const TSearchMask& m) {
  AddFlag(r, m.TopRatedSellerOnly, "TopRatedSellerOnly");
  if (IsInteger(m.FeedbackScoreMin)) AddItemFilter(r, QStringLiteral("FeedbackScoreMin"), {m.FeedbackScoreMin});
  const QString country = GetCountryCode(m.CountryText);
  // Both location filters take the same country code, so LocatedIn and AvailableTo can only name
  // one country.
  if (m.LocatedIn) AddItemFilter(r, QStringLiteral("LocatedIn"), {country});
  if (m.AvailableIn) AddItemFilter(r, QStringLiteral("AvailableTo"), {country});
}

void AddKindAndPrice(TeBayF_FindItemsAdvancedRequest& r, const TSearchMask& m) {
  AddListingType(r, m.ItemType);
  if (m.SellerBusinessType == 1) AddItemFilter(r, QStringLiteral("SellerBusinessType"), {QStringLiteral("Private")});
  if (m.SellerBusinessType == 2) AddItemFilter(r, QStringLiteral("SellerBusinessType"), {QStringLiteral("Business")});
  if (m.ItemCondition == 1) AddItemFilter(r, QStringLiteral("Condition"), {QStringLiteral("New")});
  if (m.ItemCondition == 2) AddItemFilter(r, QStringLiteral("Condition"), {QStringLiteral("Used")});
  AddBids(r, m.BidRange);
  // A German decimal comma becomes a dot: "12,50" is sent as "12.50".
  if (!m.PriceMin.isEmpty()) AddItemFilter(r, QStringLiteral("MinPrice"), {QString(m.PriceMin).replace(',', '.')});
  if (!m.PriceMax.isEmpty()) AddItemFilter(r, QStringLiteral("MaxPrice"), {QString(m.PriceMax).replace(',', '.')});
  if (IsInteger(m.MinQuantity)) AddItemFilter(r, QStringLiteral("MinQuantity"), {m.MinQuantity});
  if (IsInteger(m.MaxQuantity)) AddItemFilter(r, QStringLiteral("MaxQuantity"), {m.MaxQuantity});
}

void AddFlagsAndPlace(TeBayF_FindItemsAdvancedRequest& r, const TSearchMask& m) {
  if (m.PayPal) AddItemFilter(r, QStringLiteral("PaymentMethod"), {QStringLiteral("PayPal")});
  AddFlag(r, m.FreeShipping, "FreeShippingOnly");
  if (!m.PostalCode.isEmpty()) {
    r.buyerPostalCode()->SetValue(m.PostalCode.toStdString());
    if (!m.MaxDistance.isEmpty()) AddItemFilter(r, QStringLiteral("MaxDistance"), {m.MaxDistance});
  }
  AddFlag(r, m.LocalPickUpOnly, "LocalPickupOnly");
  AddFlag(r, m.BestOfferOnly, "BestOfferOnly");
  if (m.CategoryId != 0) r.categoryId()->New()->SetValue(std::to_string(m.CategoryId));
  AddFlag(r, true, "HideDuplicateItems");
}

}  // namespace

void EndTimeWindow(const TSearchMask& m, platform::TDateTime now, platform::TDateTime& start, platform::TDateTime& end) {
  // Minutes from now for each EndDate choice, with index 0 meaning no limit. Choice 3 sets the end
  // to now plus 5 × 60000 ms and leaves the start at 0.
  static constexpr int kMinutes[] = {0, 1, 3, 5, 10, 30, 60, 120, 240, 360, 720, 1440, 2880, 4320, 7200};
  start = 0;
  end = 0;
  // The time-range choice is checked first and takes its bounds unchanged; a choice outside the
  // table leaves both at 0, meaning absent.
  if (m.EndDate == kEndDateTimeRange) {
    start = m.EndTimeFrom;
    end = m.EndTimeTo;
  } else if (m.EndDate > 0 && m.EndDate < static_cast<int>(std::size(kMinutes))) {
    end = platform::IncMilliSecond(now, static_cast<int64_t>(kMinutes[m.EndDate]) * 60000);
  }
}

void AddItemFilter(TeBayF_FindItemsAdvancedRequest& request, const QString& name, const QStringList& values) {
  TeBayF_ItemFilter* filter = request.itemFilter()->New();
  filter->_name()->SetValue(name.toStdString());
  for (const QString& v : values) filter->value()->New()->SetValue(v.toStdString());
}

QString UtcText(platform::TDateTime local, int timeZoneBias) {
  TXWSDLDateTime value;
  // The bias is in minutes with UTC = local + bias, so a bias of -60 turns 18:04 local time into
  // 17:04 UTC.
  value.SetAsGMTDateTime(platform::IncMilliSecond(local, static_cast<int64_t>(timeZoneBias) * 60000));
  return QString::fromStdString(value.W3CStringValue());
}

void BuildFindItemsAdvancedRequest(const TSearchMask& m, const TRequestContext& context,
                                   TeBayF_FindItemsAdvancedRequest& r) {
  // Clearing first lets one request object be reused; without it, the filters and selectors of the
  // previous search would pile up.
  r.Clear();
  r.outputSelector()->New()->SetValue("SellerInfo");
  r.outputSelector()->New()->SetValue("StoreInfo");
  if (!m.SearchText.isEmpty())
    r.keywords()->SetValue((m.Tippfehler ? BuildTypoVariants(m.SearchText) : m.SearchText).toStdString());
  if (!m.Seller.isEmpty()) AddItemFilter(r, QStringLiteral("Seller"), SplitSellerList(m.Seller));
  AddExclusions(r, m, context.GlobalExclusions);
  AddLocation(r, m);
  r.descriptionSearch()->SetValue(m.IncludeDescription);
  AddKindAndPrice(r, m);
  AddFlagsAndPlace(r, m);
  platform::TDateTime start, end;
  EndTimeWindow(m, context.NowLocal, start, end);
  // Zero marks an absent bound, so only a bound that is set becomes a filter.
  if (start > 0) AddItemFilter(r, QStringLiteral("EndTimeFrom"), {UtcText(start, context.TimeZoneBias)});
  if (end > 0) AddItemFilter(r, QStringLiteral("EndTimeTo"), {UtcText(end, context.TimeZoneBias)});
  r.paginationInput()->entriesPerPage()->SetValue(100);
  r.paginationInput()->pageNumber()->SetValue(1);
}

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  int i = 0;
  const int n = text.size();
  while (i < n) {
    while (i < n && (text.at(i) == ',' || text.at(i).unicode() <= ' ')) ++i;
    if (i >= n) break;
    QString item;
    // Inside quotes, commas and spaces are kept and a doubled quote yields one quote: "say
    // ""hi""",b gives say "hi" and b. A quote that is never closed runs to the end of the text.
    if (text.at(i) == '"') {
      ++i;
      while (i < n) {
        if (text.at(i) == '"') {
          if (i + 1 < n && text.at(i + 1) == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text.at(i++);
      }
    } else {
      while (i < n && text.at(i) != ',' && text.at(i).unicode() > ' ') item += text.at(i++);
    }
    items << item;
  }
  return items;
}
