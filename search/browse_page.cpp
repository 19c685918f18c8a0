#include "search/browse_page.h"

#include <simdjson.h>

#include <charconv>
#include <optional>
#include <unordered_map>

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

// A text field written straight into the row's field; null when the value is no text.
void SetText(element v, std::optional<std::string>& field) {
  std::string_view text;
  if (v.get(text) == SUCCESS) field.emplace(text);
  else field.reset();
}

// An amount as eBay writes it ("12.50"): whole digits and at most one point, few enough digits to
// be read exactly as one whole number divided by a power of ten, which gives the double nearest
// to the text, as from_chars does. False for any other text, which from_chars then reads.
bool PlainDecimal(std::string_view text, double& number) {
  static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11};
  if (text.empty() || text.size() > 12) return false;
  uint64_t digits = 0;
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') digits = digits * 10 + static_cast<uint64_t>(c - '0');
    else if (c == '.' && point == std::string_view::npos && i > 0 && i + 1 < text.size()) point = i;
    else return false;
  }
  const size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
  number = static_cast<double>(digits) / kPowers[decimals];
  return true;
}

// Amounts come as text ("12.50"), counts as numbers; either is read.
std::optional<double> Number(element v) {
  double number = 0;
  if (v.get(number) == SUCCESS) return number;
  std::string_view text;
  if (v.get(text) != SUCCESS) return std::nullopt;
  if (PlainDecimal(text, number)) return number;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The amount's fields as read; the currency is copied into a row only when the amount is used.
struct TAmount {
  std::optional<double> Value;
  bool HasCurrency = false;
  std::string_view Currency;
};

void ReadAmount(element v, TAmount& amount) {
  amount = TAmount();
  object fields;
  if (v.get(fields) != SUCCESS) return;
  for (const auto [key, value] : fields) {
    if (key == "value") amount.Value = Number(value);
    else if (key == "currency") amount.HasCurrency = value.get(amount.Currency) == SUCCESS;
  }
}

void SetCurrency(const TAmount& amount, std::optional<std::string>& currency) {
  if (amount.HasCurrency) currency.emplace(amount.Currency);
  else currency.reset();
}

void SetYesNo(bool yes, std::string& field) { field.assign(1, yes ? 'Y' : 'N'); }

void SetCondition(element v, std::optional<std::string>& field) {
  std::string_view condition;
  if (v.get(condition) != SUCCESS) condition = {};
  if (xeno::SameText(condition, "New")) field.emplace("Neu");
  else if (xeno::SameText(condition, "Used")) field.emplace("Gebraucht");
  else field.emplace(condition);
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
    if (key == "username") SetText(value, row.SellerUserName);
    else if (key == "feedbackScore") {
      if (const auto n = Number(value)) row.FeedbackScore = static_cast<int64_t>(*n);
    } else if (key == "feedbackPercentage") row.PositiveFeedback = Number(value);
  }
}

void ReadLocation(element v, TResultRow& row) {
  for (const auto [key, value] : Object(v)) {
    if (key == "postalCode") SetText(value, row.PostalCode);
    else if (key == "country") SetText(value, row.Land);
    else if (key == "city") SetText(value, row.Location);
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
    if (Object(option).at_key("shippingCost").get(cost) == SUCCESS) ReadAmount(cost, s.Shipping);
    return;
  }
}

void SetImageUrl(element v, std::optional<std::string>& field) {
  element url;
  if (Object(v).at_key("imageUrl").get(url) == SUCCESS) SetText(url, field);
  else field.reset();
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

// One field of an item summary, told apart by its length first: a page holds some 25 fields
// for each of its 200 listings, among them several this reader has no use for.
void ReadField(std::string_view key, element v, TSummary& s, TResultRow& row) {
  switch (key.size()) {
    case 5:
      if (key == "title") SetText(v, row.Title);
      else if (key == "price") ReadAmount(v, s.Price);
      else if (key == "image") SetImageUrl(v, row.GalleryUrl);
      break;
    case 6:
      if (key == "itemId") s.ItemId = View(v);
      else if (key == "seller") ReadSeller(v, row);
      break;
    case 8:
      if (key == "bidCount") {
        if (const auto n = Number(v); n && *n > 0) row.BidCount = static_cast<int>(*n);
      }
      break;
    case 9:
      if (key == "condition") SetCondition(v, row.Condition);
      break;
    case 10:
      if (key == "categories") ReadCategoryPath(v, s.PathCategories);
      break;
    case 11:
      if (key == "itemEndDate") s.EndDate = View(v);
      break;
    case 12:
      if (key == "legacyItemId") s.LegacyItemId = View(v);
      else if (key == "itemLocation") ReadLocation(v, row);
      break;
    case 13:
      if (key == "buyingOptions") ReadBuyingOptions(v, s);
      break;
    case 15:
      if (key == "currentBidPrice") ReadAmount(v, s.CurrentBid);
      else if (key == "shippingOptions") ReadShipping(v, s);
      else if (key == "leafCategoryIds") ReadStrings(v, s.LeafCategories);
      break;
    case 16:
      if (key == "itemCreationDate") s.CreationDate = View(v);
      break;
    case 17:
      if (key == "qualifiedPrograms") s.EbayPlus = HasString(v, "EBAY_PLUS");
      break;
    case 24:
      if (key == "topRatedBuyingExperience") s.TopRated = v.is_bool() && bool(v.get_bool());
      break;
    default: break;
  }
}

// The legacy item number; from the RESTful id "v1|<number>|<variation>" when it is missing.
std::string_view ItemNumber(const TSummary& s) {
  if (!s.LegacyItemId.empty()) return s.LegacyItemId;
  const size_t first = s.ItemId.find('|');
  if (first == std::string_view::npos) return s.ItemId;
  const size_t second = s.ItemId.find('|', first + 1);
  return s.ItemId.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

// The categories of one page, each looked up once: the listings of a search mostly share a few.
// The ids are views into the parsed page.
class TPageCategories {
 public:
  explicit TPageCategories(const TCategoryLookup& lookup) : FLookup(lookup) {}

  void Set(std::string_view id, std::optional<std::string>& name, std::optional<std::string>& path) {
    auto found = FFound.find(id);
    if (found == FFound.end()) {
      TNames names;
      SetCategoryFields(std::string(id), FLookup, names.Name, names.Path);
      found = FFound.emplace(id, std::move(names)).first;
    }
    name = found->second.Name;
    path = found->second.Path;
  }

 private:
  struct TNames {
    std::optional<std::string> Name, Path;
  };
  const TCategoryLookup& FLookup;
  std::unordered_map<std::string_view, TNames> FFound;
};

// The row rules of the Finding path over what Browse tells: the current bid (or else the price)
// is the selling price, placed by listing type. An auction's price is its current bid too, except
// for an auction that can also be bought at once, whose differing price is the Buy It Now price.
void FinishRow(TSummary& s, TPageCategories& categories, platform::TDateTime now, int bias, TResultRow& row) {
  row.Nr = ItemNumber(s);
  if (const int type = BrowseListingTypeCode(s.Auction, s.FixedPrice, s.BestOffer, s.Advertisement)) row.ListingType = type;
  const bool fixed = row.ListingType == 1 || row.ListingType == 3 || row.ListingType == 5;
  const TAmount& selling = s.CurrentBid.Value ? s.CurrentBid : s.Price;
  if (selling.Value) {
    (fixed ? row.BuyItNowPrice : row.CurrentPrice) = selling.Value;
    SetCurrency(selling, row.Currency);
  }
  if (row.ListingType == 4 && s.CurrentBid.Value && s.Price.Value && *s.Price.Value != *s.CurrentBid.Value) {
    row.BuyItNowPrice = s.Price.Value;
    SetCurrency(s.Price, row.Currency);
  }
  row.ShippingCost = s.Shipping.Value;
  platform::TDateTime time = 0;
  if (ParseBrowseTime(s.CreationDate, bias, time)) row.StartTime = time;
  if (ParseBrowseTime(s.EndDate, bias, time)) row.EndTime = time;
  SetYesNo(now - row.StartTime.value_or(0) <= 1, row.RecentListing);
  SetYesNo(s.BestOffer, row.BestOfferEnabled);
  SetYesNo(s.TopRated, row.TopRatedSeller);
  SetYesNo(s.EbayPlus, row.eBayPlus);
  const TIds& ids = s.LeafCategories.empty() ? s.PathCategories : s.LeafCategories;
  if (!ids.empty()) categories.Set(ids[0], row.Category, row.CategoryPath);
  if (s.LeafCategories.size() > 1) categories.Set(s.LeafCategories[1], row.Category2, row.CategoryPath2);
  row.Gesamt = TotalPrice(row);
  CutToWidths(row);
}

void ReadSummaries(element v, const TCategoryLookup& lookup, platform::TDateTime now, int bias, TBrowsePage& page) {
  const array items = Array(v);
  page.Rows.reserve(items.size());
  TPageCategories categories(lookup);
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
  // The digits at [at, at + length) as a number; false when one of them is no digit.
  auto number = [&t](size_t at, size_t length, int& out) {
    int value = 0;
    for (size_t i = at; i < at + length; ++i) {
      const unsigned digit = static_cast<unsigned char>(t[i]) - static_cast<unsigned>('0');
      if (digit > 9) return false;
      value = value * 10 + static_cast<int>(digit);
    }
    out = value;
    return true;
  };
  platform::DateTimeParts parts;
  if (!number(0, 4, parts.Year) || !number(5, 2, parts.Month) || !number(8, 2, parts.Day) ||
      !number(11, 2, parts.Hour) || !number(14, 2, parts.Minute) || !number(17, 2, parts.Second))
    return false;
  if (t.size() > 20) {
    if (t[19] != '.' || t.size() < 22) return false;
    const size_t digits = std::min<size_t>(3, t.size() - 21);
    int ms = 0;
    if (!number(20, digits, ms)) return false;
    for (size_t i = digits; i < 3; ++i) ms *= 10;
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
