#include "search/browse_page.h"

#include <simdjson.h>

#include <charconv>
#include <optional>

#include "ebaykit/text_util.h"

namespace {

// simdjson's DOM parser: Debian's library picks the processor's fastest kernel for it at run
// time (its on-demand front end would be compiled into this file for the portable kernel).
using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::object;
using simdjson::SUCCESS;

constexpr size_t kPadding = simdjson::SIMDJSON_PADDING;

std::string Text(element v) {
  std::string_view text;
  return v.get(text) == SUCCESS ? std::string(text) : std::string();
}

std::optional<std::string> OptionalText(element v) {
  std::string_view text;
  if (v.get(text) != SUCCESS) return std::nullopt;
  return std::string(text);
}

// Amounts come as text ("12.50"), counts as numbers; either is read.
std::optional<double> Number(element v) {
  double number = 0;
  if (v.get(number) == SUCCESS) return number;
  std::string_view text;
  if (v.get(text) != SUCCESS) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

struct TAmount {
  std::optional<double> Value;
  std::optional<std::string> Currency;
};

TAmount Amount(element v) {
  TAmount amount;
  object fields;
  if (v.get(fields) != SUCCESS) return amount;
  for (const auto [key, value] : fields) {
    if (key == "value") amount.Value = Number(value);
    else if (key == "currency") amount.Currency = OptionalText(value);
  }
  return amount;
}

std::string YesNo(bool yes) { return std::string(1, yes ? 'Y' : 'N'); }

std::string GermanCondition(std::string condition) {
  if (xeno::SameText(condition, "New")) return "Neu";
  if (xeno::SameText(condition, "Used")) return "Gebraucht";
  return condition;
}

// The first two category ids of a list; the rows have room for two categories.
struct TIds {
  std::string_view Id[2];
  size_t Count = 0;
  void Add(std::string_view id) {
    if (Count < 2) Id[Count++] = id;
  }
  bool empty() const { return Count == 0; }
  size_t size() const { return Count; }
  std::string_view operator[](size_t i) const { return Id[i]; }
};

// Everything of one item summary the row rules need, as read.
struct TSummary {
  std::string_view ItemId, LegacyItemId;
  TAmount Price, CurrentBid, Shipping;
  bool Auction = false, FixedPrice = false, BestOffer = false, Advertisement = false;
  bool TopRated = false, EbayPlus = false;
  std::string_view CreationDate, EndDate;
  TIds LeafCategories, PathCategories;
};

std::string_view View(element v) {
  std::string_view text;
  return v.get(text) == SUCCESS ? text : std::string_view();
}

object Object(element v) {
  object fields;
  if (v.get(fields) != SUCCESS) throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
  return fields;
}

array Array(element v) {
  array items;
  if (v.get(items) != SUCCESS) throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
  return items;
}

void ReadSeller(element v, TResultRow& row) {
  for (const auto [key, value] : Object(v)) {
    if (key == "username") row.SellerUserName = OptionalText(value);
    else if (key == "feedbackScore") {
      if (const auto n = Number(value)) row.FeedbackScore = static_cast<int64_t>(*n);
    } else if (key == "feedbackPercentage") row.PositiveFeedback = Number(value);
  }
}

void ReadLocation(element v, TResultRow& row) {
  for (const auto [key, value] : Object(v)) {
    if (key == "postalCode") row.PostalCode = OptionalText(value);
    else if (key == "country") row.Land = OptionalText(value);
    else if (key == "city") row.Location = OptionalText(value);
  }
}

void ReadBuyingOptions(element v, TSummary& s) {
  for (const element option : Array(v)) {
    const std::string_view text = View(option);
    if (text == "AUCTION") s.Auction = true;
    else if (text == "FIXED_PRICE") s.FixedPrice = true;
    else if (text == "BEST_OFFER") s.BestOffer = true;
    else if (text == "CLASSIFIED_AD") s.Advertisement = true;
  }
}

// The first shipping option is the one shown.
void ReadShipping(element v, TSummary& s) {
  for (const element option : Array(v)) {
    element cost;
    if (Object(option).at_key("shippingCost").get(cost) == SUCCESS) s.Shipping = Amount(cost);
    return;
  }
}

std::optional<std::string> ImageUrl(element v) {
  element url;
  if (Object(v).at_key("imageUrl").get(url) != SUCCESS) return std::nullopt;
  return OptionalText(url);
}

void ReadStrings(element v, TIds& out) {
  for (const element item : Array(v)) out.Add(View(item));
}

void ReadCategoryPath(element v, TIds& out) {
  for (const element category : Array(v)) {
    element id;
    if (Object(category).at_key("categoryId").get(id) == SUCCESS) out.Add(View(id));
  }
}

bool HasString(element v, std::string_view wanted) {
  for (const element item : Array(v))
    if (View(item) == wanted) return true;
  return false;
}

// One field of an item summary.
void ReadField(std::string_view key, element v, TSummary& s, TResultRow& row) {
  if (key == "itemId") s.ItemId = View(v);
  else if (key == "legacyItemId") s.LegacyItemId = View(v);
  else if (key == "title") row.Title = OptionalText(v);
  else if (key == "price") s.Price = Amount(v);
  else if (key == "currentBidPrice") s.CurrentBid = Amount(v);
  else if (key == "bidCount") {
    if (const auto n = Number(v); n && *n > 0) row.BidCount = static_cast<int>(*n);
  } else if (key == "buyingOptions") ReadBuyingOptions(v, s);
  else if (key == "itemCreationDate") s.CreationDate = View(v);
  else if (key == "itemEndDate") s.EndDate = View(v);
  else if (key == "condition") row.Condition = GermanCondition(Text(v));
  else if (key == "seller") ReadSeller(v, row);
  else if (key == "topRatedBuyingExperience") s.TopRated = v.is_bool() && bool(v.get_bool());
  else if (key == "itemLocation") ReadLocation(v, row);
  else if (key == "image") row.GalleryUrl = ImageUrl(v);
  else if (key == "shippingOptions") ReadShipping(v, s);
  else if (key == "leafCategoryIds") ReadStrings(v, s.LeafCategories);
  else if (key == "categories") ReadCategoryPath(v, s.PathCategories);
  else if (key == "qualifiedPrograms") s.EbayPlus = HasString(v, "EBAY_PLUS");
}

// The legacy item number; from the RESTful id "v1|<number>|<variation>" when it is missing.
std::string ItemNumber(const TSummary& s) {
  if (!s.LegacyItemId.empty()) return std::string(s.LegacyItemId);
  const size_t first = s.ItemId.find('|');
  if (first == std::string_view::npos) return std::string(s.ItemId);
  const size_t second = s.ItemId.find('|', first + 1);
  return std::string(s.ItemId.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

void SetCategory(std::string_view view, const TCategoryLookup& categories, std::optional<std::string>& name,
                 std::optional<std::string>& path) {
  SetCategoryFields(std::string(view), categories, name, path);
}

// The row rules of the Finding path over what Browse tells: the current bid (or else the price)
// is the selling price, placed by listing type. An auction's price is its current bid too, except
// for an auction that can also be bought at once, whose differing price is the Buy It Now price.
void FinishRow(TSummary& s, const TCategoryLookup& categories, platform::TDateTime now, int bias, TResultRow& row) {
  row.Nr = ItemNumber(s);
  if (const int type = BrowseListingTypeCode(s.Auction, s.FixedPrice, s.BestOffer, s.Advertisement)) row.ListingType = type;
  const bool fixed = row.ListingType == 1 || row.ListingType == 3 || row.ListingType == 5;
  const TAmount& selling = s.CurrentBid.Value ? s.CurrentBid : s.Price;
  if (selling.Value) {
    (fixed ? row.BuyItNowPrice : row.CurrentPrice) = selling.Value;
    row.Currency = selling.Currency;
  }
  if (row.ListingType == 4 && s.CurrentBid.Value && s.Price.Value && *s.Price.Value != *s.CurrentBid.Value) {
    row.BuyItNowPrice = s.Price.Value;
    row.Currency = s.Price.Currency;
  }
  row.ShippingCost = s.Shipping.Value;
  platform::TDateTime time = 0;
  if (ParseBrowseTime(s.CreationDate, bias, time)) row.StartTime = time;
  if (ParseBrowseTime(s.EndDate, bias, time)) row.EndTime = time;
  row.RecentListing = YesNo(now - row.StartTime.value_or(0) <= 1);
  row.BestOfferEnabled = YesNo(s.BestOffer);
  row.TopRatedSeller = YesNo(s.TopRated);
  row.eBayPlus = YesNo(s.EbayPlus);
  const TIds& ids = s.LeafCategories.empty() ? s.PathCategories : s.LeafCategories;
  if (!ids.empty()) SetCategory(ids[0], categories, row.Category, row.CategoryPath);
  if (s.LeafCategories.size() > 1) SetCategory(s.LeafCategories[1], categories, row.Category2, row.CategoryPath2);
  row.Gesamt = TotalPrice(row);
  CutToWidths(row);
}

void ReadSummaries(element v, const TCategoryLookup& categories, platform::TDateTime now, int bias, TBrowsePage& page) {
  const array items = Array(v);
  page.Rows.reserve(items.size());
  for (const element item : items) {
    ++page.Listings;
    TSummary summary;
    TResultRow& row = page.Rows.emplace_back();  // filled in place
    for (const auto [key, value] : Object(item)) ReadField(key, value, summary, row);
    FinishRow(summary, categories, now, bias, row);
    if (row.Nr.empty()) page.Rows.pop_back();
  }
}

void ReadWarnings(element v, std::vector<TBrowseWarning>& warnings) {
  for (const element entry : Array(v)) {
    TBrowseWarning& w = warnings.emplace_back();
    for (const auto [key, value] : Object(entry)) {
      if (key == "errorId") {
        if (const auto n = Number(value)) w.Code = std::to_string(static_cast<int64_t>(*n));
      } else if (key == "message") {
        w.Message = Text(value);
      } else if (key == "parameters") {
        for (const element p : Array(value)) {
          std::string name, text;
          for (const auto [pk, pv] : Object(p)) {
            if (pk == "name") name = Text(pv);
            else if (pk == "value") text = Text(pv);
          }
          w.Parameters.emplace_back(std::move(name), std::move(text));
        }
      }
    }
  }
}

int64_t Count(element v) {
  const auto n = Number(v);
  return n ? static_cast<int64_t>(*n) : 0;
}

}  // namespace

int BrowseListingTypeCode(bool auction, bool fixedPrice, bool bestOffer, bool advertisement) {
  if (auction) return fixedPrice ? 4 : 2;
  if (fixedPrice || bestOffer) return 3;
  if (advertisement) return 5;
  return 0;
}

bool ParseBrowseTime(std::string_view t, int timeZoneBias, platform::TDateTime& local) {
  // yyyy-MM-ddThh:mm:ss[.fff]Z
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t.back() != 'Z')
    return false;
  auto number = [&t](size_t at, size_t length, int& out) {
    const auto [end, ec] = std::from_chars(t.data() + at, t.data() + at + length, out);
    return ec == std::errc() && end == t.data() + at + length;
  };
  platform::DateTimeParts parts;
  if (!number(0, 4, parts.Year) || !number(5, 2, parts.Month) || !number(8, 2, parts.Day) ||
      !number(11, 2, parts.Hour) || !number(14, 2, parts.Minute) || !number(17, 2, parts.Second))
    return false;
  if (t.size() > 20) {
    if (t[19] != '.' || t.size() < 22) return false;
    const std::string_view digits = t.substr(20, std::min<size_t>(3, t.size() - 21));
    int ms = 0;
    if (!number(20, digits.size(), ms)) return false;
    for (size_t i = digits.size(); i < 3; ++i) ms *= 10;
    parts.MilliSecond = ms;
  }
  platform::TDateTime utc = 0;
  if (!platform::TryEncodeDateTime(parts, utc)) return false;
  local = platform::IncMilliSecond(utc, -static_cast<int64_t>(timeZoneBias) * 60000);
  return true;
}

bool ReadBrowsePage(const std::string& body, const TCategoryLookup& categories, platform::TDateTime nowLocal,
                    int timeZoneBias, TBrowsePage& page, std::string& error) {
  page = TBrowsePage();
  std::string copy;
  const std::string* source = &body;
  if (body.capacity() < body.size() + kPadding) {
    copy.reserve(body.size() + kPadding);
    copy.assign(body);
    source = &copy;
  }
  try {
    thread_local simdjson::dom::parser parser;  // keeps its buffers from page to page
    element doc;
    if (const auto code = parser.parse(source->data(), source->size(), false).get(doc)) throw simdjson::simdjson_error(code);
    for (const auto [key, value] : Object(doc)) {
      if (key == "total") page.Total = Count(value);
      else if (key == "offset") page.Offset = Count(value);
      else if (key == "limit") page.Limit = Count(value);
      else if (key == "itemSummaries") ReadSummaries(value, categories, nowLocal, timeZoneBias, page);
      else if (key == "next") page.HasNext = !View(value).empty();
      else if (key == "warnings") ReadWarnings(value, page.Warnings);
    }
    return true;
  } catch (const simdjson::simdjson_error& e) {
    error = e.what();
    page = TBrowsePage();
    return false;
  }
}
