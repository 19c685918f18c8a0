#include "search/browse_page.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_map>

#include "ebaykit/text_util.h"

namespace {

// simdjson's On-Demand front end: the page is read in one pass over the structure simdjson's first
// stage finds (Debian's library picks the processor's fastest kernel for that stage at run time),
// without building a document tree, and each value this reader has no use for is skipped unread.
namespace od = simdjson::ondemand;
using simdjson::SUCCESS;

constexpr size_t kPadding = simdjson::SIMDJSON_PADDING;

void Check(simdjson::error_code code) {
  if (code != SUCCESS) throw simdjson::simdjson_error(code);
}

// The length of a name's or string's text up to its closing quote; false when an escape comes
// first. Looks at 16 bytes at a time: the page's padding behind its last byte lets it read ahead,
// and the first pass has checked that every string ends in a quote.
[[gnu::always_inline]] inline bool PlainLength(const char* text, size_t& length) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  for (size_t at = 0;; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash));
    if (const int mask = _mm_movemask_epi8(hits)) {
      length = at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      return text[length] == '"';
    }
  }
#else
  for (size_t at = 0;; ++at) {
    if (text[at] == '"' || text[at] == '\\') {
      length = at;
      return text[at] == '"';
    }
  }
#endif
}

// Whether the first `length` bytes of a short text (at most 16) hold no backslash; one look at 16
// bytes, which the page's padding allows behind its end.
[[gnu::always_inline]] inline bool NoEscape(const char* text, size_t length) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const auto escapes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))));
  return (escapes & ((1u << length) - 1)) == 0;
#else
  return std::memchr(text, '\\', length) == nullptr;
#endif
}

constexpr size_t kShortText = 16;

// A string value's text, taken straight from the page when it holds no escape (most do) and
// unescaped by the parser otherwise; false for a value that is no text. The first pass has found
// where the next token starts: with no blank before it, as eBay writes its pages, a short text's
// closing quote stands right before it, and its length needs no search.
[[gnu::always_inline]] inline bool TextOf(od::value& v, std::string_view& text) {
  const std::string_view token = v.raw_json_token();
  const char* const start = token.data();
  if (*start != '"') return false;
  size_t length = token.size() - 2;
  if (token.back() == '"' && length <= kShortText) {
    if (NoEscape(start + 1, length)) {
      text = std::string_view(start + 1, length);
      return true;
    }
  } else if (PlainLength(start + 1, length)) {
    text = std::string_view(start + 1, length);
    return true;
  }
  Check(v.get_string().get(text));
  return true;
}

[[gnu::always_inline]] inline std::string_view View(od::value& v) {
  std::string_view text;
  return TextOf(v, text) ? text : std::string_view();
}

std::string Text(od::value& v) { return std::string(View(v)); }

// A text field written straight into the row's field; null when the value is no text.
[[gnu::always_inline]] inline void SetText(od::value& v, std::optional<std::string>& field) {
  std::string_view text;
  if (TextOf(v, text)) field.emplace(text);
  else field.reset();
}

// A field's name; a name written with escapes is unescaped. In a page without blanks around the
// colons, as eBay writes them, the name's closing quote stands two bytes before its value, whose
// place the first pass has found: a short name's length then needs no search, only a look for
// escapes.
[[gnu::always_inline]] inline std::string_view Key(od::field& field, od::value& value) {
  const char* const start = field.key().raw();
  const char* const valueStart = value.raw_json_token().data();
  size_t length = 0;
  if (valueStart[-1] == ':' && valueStart[-2] == '"' &&
      (length = static_cast<size_t>(valueStart - 2 - start)) <= kShortText) {
    if (NoEscape(start, length)) return std::string_view(start, length);
  } else if (PlainLength(start, length)) {
    return std::string_view(start, length);
  }
  std::string_view key;
  Check(field.unescaped_key().get(key));
  return key;
}

// Compares a field's name or a text with one of known length without a library call.
template <size_t N>
bool Is(std::string_view key, const char (&name)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

[[gnu::always_inline]] inline od::object Object(od::value& v) {
  od::object fields;
  Check(v.get_object().get(fields));
  return fields;
}

[[gnu::always_inline]] inline od::array Array(od::value& v) {
  od::array items;
  Check(v.get_array().get(items));
  return items;
}

// Calls `read(key, value)` for each field of an object, in the page's order; false from `read`
// stops at that field.
template <class TRead>
void ForEachField(od::object fields, TRead&& read) {
  for (auto entry : fields) {
    Check(entry.error());
    od::field&& field = std::move(entry).value_unsafe();
    od::value& value = field.value();
    if constexpr (std::is_void_v<decltype(read(std::string_view(), value))>) {
      read(Key(field, value), value);
    } else {
      if (!read(Key(field, value), value)) return;
    }
  }
}

template <class TRead>
void ForEachField(od::value& v, TRead&& read) {
  ForEachField(Object(v), std::forward<TRead>(read));
}

template <class TRead>
void ForEachItem(od::value& v, TRead&& read) {
  for (auto entry : Array(v)) {
    Check(entry.error());
    od::value&& item = std::move(entry).value_unsafe();
    read(item);
  }
}

// The first field of that name in an object, as at_key finds it; false when there is none.
template <size_t N, class TRead>
bool ReadFirst(od::value& v, const char (&name)[N], TRead&& read) {
  bool found = false;
  ForEachField(v, [&](std::string_view key, od::value& value) {
    if (!Is(key, name)) return true;
    read(value);
    found = true;
    return false;
  });
  return found;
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

// A count as eBay writes it (3, 1024): digits without sign, point or leading zero, few enough to be
// read exactly, up to the blanks before the next token. False for any other number, which simdjson
// then reads (and checks).
bool PlainCount(std::string_view token, double& number) {
  constexpr size_t kMostDigits = 15;
  uint64_t digits = 0;
  size_t i = 0;
  for (; i < token.size() && i <= kMostDigits; ++i) {
    const unsigned digit = static_cast<unsigned char>(token[i]) - static_cast<unsigned>('0');
    if (digit > 9) break;
    digits = digits * 10 + digit;
  }
  if (i == 0 || i > kMostDigits || (token[0] == '0' && i > 1)) return false;
  for (; i < token.size(); ++i)
    if (token[i] != ' ' && token[i] != '\n' && token[i] != '\r' && token[i] != '\t') return false;
  number = static_cast<double>(digits);
  return true;
}

// Amounts come as text ("12.50"), counts as numbers; either is read, false for other values and
// texts that are no number. A number simdjson cannot read makes the page unreadable. The figure
// comes back through `number`: an optional returned through memory stalls the caller's load.
bool Number(od::value& v, double& number) {
  const std::string_view token = v.raw_json_token();
  switch (token[0]) {
    case '"': break;
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      if (!PlainCount(token, number)) Check(v.get_double().get(number));
      return true;
    case '[': case '{': case 't': case 'f': case 'n': return false;
    default: throw simdjson::simdjson_error(simdjson::TAPE_ERROR);
  }
  std::string_view text;
  if (!TextOf(v, text)) return false;
  if (PlainDecimal(text, number)) return true;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && end == text.data() + text.size();
}

std::optional<double> OptionalNumber(od::value& v) {
  double number = 0;
  if (Number(v, number)) return number;
  return std::nullopt;
}

// The amount's fields as read; the currency is copied into a row only when the amount is used.
struct TAmount {
  double Value = 0;
  bool HasValue = false;
  bool HasCurrency = false;
  std::string_view Currency;
};

void ReadAmount(od::value& v, TAmount& amount) {
  amount.HasValue = false;
  amount.HasCurrency = false;
  od::object fields;
  if (v.get_object().get(fields) != SUCCESS) return;
  ForEachField(fields, [&amount](std::string_view key, od::value& value) {
    if (Is(key, "value")) amount.HasValue = Number(value, amount.Value);
    else if (Is(key, "currency")) amount.HasCurrency = TextOf(value, amount.Currency);
  });
}

void SetCurrency(const TAmount& amount, std::optional<std::string>& currency) {
  if (amount.HasCurrency) currency.emplace(amount.Currency);
  else currency.reset();
}

void SetYesNo(bool yes, std::string& field) {
  if (field.size() == 1) field[0] = yes ? 'Y' : 'N';  // a new row's "N", without a library call
  else field.assign(1, yes ? 'Y' : 'N');
}

void SetCondition(od::value& v, std::optional<std::string>& field) {
  const std::string_view condition = View(v);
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

void ReadSeller(od::value& v, TResultRow& row) {
  ForEachField(v, [&row](std::string_view key, od::value& value) {
    if (Is(key, "username")) SetText(value, row.SellerUserName);
    else if (Is(key, "feedbackScore")) {
      if (double n = 0; Number(value, n)) row.FeedbackScore = static_cast<int64_t>(n);
    } else if (Is(key, "feedbackPercentage")) {
      row.PositiveFeedback = OptionalNumber(value);
    }
  });
}

void ReadLocation(od::value& v, TResultRow& row) {
  ForEachField(v, [&row](std::string_view key, od::value& value) {
    if (Is(key, "postalCode")) SetText(value, row.PostalCode);
    else if (Is(key, "country")) SetText(value, row.Land);
    else if (Is(key, "city")) SetText(value, row.Location);
  });
}

void ReadBuyingOptions(od::value& v, TSummary& s) {
  ForEachItem(v, [&s](od::value& option) {
    const std::string_view text = View(option);
    if (Is(text, "AUCTION")) s.Auction = true;
    else if (Is(text, "FIXED_PRICE")) s.FixedPrice = true;
    else if (Is(text, "BEST_OFFER")) s.BestOffer = true;
    else if (Is(text, "CLASSIFIED_AD")) s.Advertisement = true;
  });
}

// The first shipping option is the one shown.
void ReadShipping(od::value& v, TSummary& s) {
  for (auto entry : Array(v)) {
    od::value option;
    Check(std::move(entry).get(option));
    ReadFirst(option, "shippingCost", [&s](od::value& cost) { ReadAmount(cost, s.Shipping); });
    return;
  }
}

void SetImageUrl(od::value& v, std::optional<std::string>& field) {
  if (!ReadFirst(v, "imageUrl", [&field](od::value& url) { SetText(url, field); })) field.reset();
}

void ReadStrings(od::value& v, TIds& out) {
  ForEachItem(v, [&out](od::value& item) { out.Add(View(item)); });
}

// The path's categories name the row's only when the page names no leaf category before them;
// otherwise the path is only checked to be a list of objects.
void ReadCategoryPath(od::value& v, bool needed, TIds& out) {
  ForEachItem(v, [needed, &out](od::value& category) {
    if (needed) ReadFirst(category, "categoryId", [&out](od::value& id) { out.Add(View(id)); });
    else Object(category);
  });
}

bool HasString(od::value& v, std::string_view wanted) {
  bool found = false;
  ForEachItem(v, [&](od::value& item) {
    if (!found && View(item) == wanted) found = true;
  });
  return found;
}

bool TrueValue(od::value& v) {
  bool yes = false;
  return v.get_bool().get(yes) == SUCCESS && yes;
}

// One field of an item summary, told apart by its length first: a page holds some 25 fields
// for each of its 200 listings, among them several this reader has no use for.
void ReadField(std::string_view key, od::value& v, TSummary& s, TResultRow& row) {
  switch (key.size()) {
    case 5:
      if (Is(key, "title")) SetText(v, row.Title);
      else if (Is(key, "price")) ReadAmount(v, s.Price);
      else if (Is(key, "image")) SetImageUrl(v, row.GalleryUrl);
      break;
    case 6:
      if (Is(key, "itemId")) s.ItemId = View(v);
      else if (Is(key, "seller")) ReadSeller(v, row);
      break;
    case 8:
      if (Is(key, "bidCount")) {
        if (double n = 0; Number(v, n) && n > 0) row.BidCount = static_cast<int>(n);
      }
      break;
    case 9:
      if (Is(key, "condition")) SetCondition(v, row.Condition);
      break;
    case 10:
      if (Is(key, "categories")) ReadCategoryPath(v, s.LeafCategories.empty(), s.PathCategories);
      break;
    case 11:
      if (Is(key, "itemEndDate")) s.EndDate = View(v);
      break;
    case 12:
      if (Is(key, "legacyItemId")) s.LegacyItemId = View(v);
      else if (Is(key, "itemLocation")) ReadLocation(v, row);
      break;
    case 13:
      if (Is(key, "buyingOptions")) ReadBuyingOptions(v, s);
      break;
    case 15:
      if (Is(key, "currentBidPrice")) ReadAmount(v, s.CurrentBid);
      else if (Is(key, "shippingOptions")) ReadShipping(v, s);
      else if (Is(key, "leafCategoryIds")) ReadStrings(v, s.LeafCategories);
      break;
    case 16:
      if (Is(key, "itemCreationDate")) s.CreationDate = View(v);
      break;
    case 17:
      if (Is(key, "qualifiedPrograms")) s.EbayPlus = HasString(v, "EBAY_PLUS");
      break;
    case 24:
      if (Is(key, "topRatedBuyingExperience")) s.TopRated = TrueValue(v);
      break;
    default: break;
  }
}

// The digits of t[at, at + length) as a number; false when one of them is no digit.
bool Digits(std::string_view t, size_t at, size_t length, int& out) {
  int value = 0;
  for (size_t i = at; i < at + length; ++i) {
    const unsigned digit = static_cast<unsigned char>(t[i]) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    value = value * 10 + static_cast<int>(digit);
  }
  out = value;
  return true;
}

// The date of the last time read and its day number: the listings of a page mostly start and end
// on a few days, and a date is worth reading once.
struct TDayMemo {
  static constexpr size_t kLength = 10;  // yyyy-MM-dd
  const char* Date = nullptr;            // into the page
  int64_t Day = 0;                       // whole days since the zero date
};

// Whether two texts start with the same date, compared as two words rather than by a library call.
bool SameDate(const char* a, const char* b) {
  uint64_t a8 = 0, b8 = 0;
  uint16_t a2 = 0, b2 = 0;
  std::memcpy(&a8, a, 8);
  std::memcpy(&b8, b, 8);
  std::memcpy(&a2, a + 8, 2);
  std::memcpy(&b2, b + 8, 2);
  static_assert(TDayMemo::kLength == 10);
  return a8 == b8 && a2 == b2;
}

// The day number of a time text's date (at least 10 characters), from the memo when it holds
// that date.
bool DayOf(std::string_view t, TDayMemo& memo, int64_t& day) {
  if (memo.Date && SameDate(t.data(), memo.Date)) {
    day = memo.Day;
    return true;
  }
  platform::DateTimeParts parts;
  platform::TDateTime midnight = 0;
  if (!Digits(t, 0, 4, parts.Year) || !Digits(t, 5, 2, parts.Month) || !Digits(t, 8, 2, parts.Day) ||
      !platform::TryEncodeDateTime(parts, midnight))
    return false;
  day = static_cast<int64_t>(midnight);
  memo.Date = t.data();
  memo.Day = day;
  return true;
}

// A UTC time of the answer (yyyy-MM-ddThh:mm:ss[.fff]Z) in local time, counted in whole
// milliseconds as IncMilliSecond counts.
bool ParseBrowseTime(std::string_view t, int timeZoneBias, TDayMemo& days, platform::TDateTime& local) {
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t.back() != 'Z')
    return false;
  int hour = 0, minute = 0, second = 0, ms = 0;
  if (!Digits(t, 11, 2, hour) || !Digits(t, 14, 2, minute) || !Digits(t, 17, 2, second)) return false;
  if (t.size() > 20) {
    if (t[19] != '.' || t.size() < 22) return false;
    const size_t digits = std::min<size_t>(3, t.size() - 21);
    if (!Digits(t, 20, digits, ms)) return false;
    for (size_t i = digits; i < 3; ++i) ms *= 10;
  }
  int64_t day = 0;
  if (!platform::IsValidTime(hour, minute, second, ms) || !DayOf(t, days, day)) return false;
  // The time of day after the shift into local time, carried into the day number without a
  // division: MillisecondsToDateTime's days and rest for the same milliseconds.
  constexpr int64_t kMsPerDay = 86400000;
  int64_t rest = ((hour * 60LL + minute) * 60 + second) * 1000 + ms - static_cast<int64_t>(timeZoneBias) * 60000;
  if (rest < 0 || rest >= kMsPerDay) {
    const int64_t shift = rest / kMsPerDay - (rest % kMsPerDay < 0 ? 1 : 0);
    day += shift;
    rest -= shift * kMsPerDay;
  }
  local = static_cast<double>(day) + static_cast<double>(rest) / platform::kMSecsPerDay;
  return true;
}

// The legacy item number; from the RESTful id "v1|<number>|<variation>" when it is missing.
std::string_view ItemNumber(const TSummary& s) {
  if (!s.LegacyItemId.empty()) return s.LegacyItemId;
  const size_t first = s.ItemId.find('|');
  if (first == std::string_view::npos) return s.ItemId;
  const size_t second = s.ItemId.find('|', first + 1);
  return s.ItemId.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

// The categories of one page, each looked up once: the listings of a search mostly share a few,
// found by a plain search among the first few and through an index beyond. The ids are views into
// the parsed page.
class TPageCategories {
 public:
  explicit TPageCategories(const TCategoryLookup& lookup) : FLookup(lookup) {}

  void Set(std::string_view id, std::optional<std::string>& name, std::optional<std::string>& path) {
    const TNames& names = FNames[Find(id)];
    name = names.Name;
    path = names.Path;
  }

 private:
  struct TNames {
    std::optional<std::string> Name, Path;
  };
  static constexpr size_t kSearchedPlainly = 16;

  // Category ids are a few digits: compared in place rather than by a library call.
  static bool SameId(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
  }

  size_t Find(std::string_view id) {
    if (FIds.size() <= kSearchedPlainly) {
      for (size_t i = 0; i < FIds.size(); ++i)
        if (SameId(FIds[i], id)) return i;
    } else if (const auto found = FIndex.find(id); found != FIndex.end()) {
      return found->second;
    }
    TNames& names = FNames.emplace_back();
    SetCategoryFields(std::string(id), FLookup, names.Name, names.Path);
    FIds.push_back(id);
    if (FIds.size() > kSearchedPlainly) {
      if (FIndex.empty())
        for (size_t i = 0; i < FIds.size(); ++i) FIndex.emplace(FIds[i], i);
      else
        FIndex.emplace(id, FIds.size() - 1);
    }
    return FIds.size() - 1;
  }

  const TCategoryLookup& FLookup;
  std::vector<std::string_view> FIds;
  std::vector<TNames> FNames;  // by the index of the id
  std::unordered_map<std::string_view, size_t> FIndex;  // once there are more ids than searched plainly
};

// What a page looks up once for all its rows.
struct TPageLookups {
  explicit TPageLookups(const TCategoryLookup& lookup) : Categories(lookup) {}
  TPageCategories Categories;
  TDayMemo StartDays, EndDays;
};

void FinishRow(TSummary& s, TPageLookups& page, platform::TDateTime now, int bias, TResultRow& row) {
  row.Nr = ItemNumber(s);
  if (const int type = BrowseListingTypeCode(s.Auction, s.FixedPrice, s.BestOffer, s.Advertisement)) row.ListingType = type;
  const bool fixed = row.ListingType == 1 || row.ListingType == 3 || row.ListingType == 5;
  const TAmount& selling = s.CurrentBid.HasValue ? s.CurrentBid : s.Price;
  if (selling.HasValue) {
    (fixed ? row.BuyItNowPrice : row.CurrentPrice) = selling.Value;
    SetCurrency(selling, row.Currency);
  }
  if (row.ListingType == 4 && s.CurrentBid.HasValue && s.Price.HasValue && s.Price.Value != s.CurrentBid.Value) {
    row.BuyItNowPrice = s.Price.Value;
    SetCurrency(s.Price, row.Currency);
  }
  if (s.Shipping.HasValue) row.ShippingCost = s.Shipping.Value;
  else row.ShippingCost.reset();
  platform::TDateTime time = 0;
  if (ParseBrowseTime(s.CreationDate, bias, page.StartDays, time)) row.StartTime = time;
  if (ParseBrowseTime(s.EndDate, bias, page.EndDays, time)) row.EndTime = time;
  SetYesNo(now - row.StartTime.value_or(0) <= 1, row.RecentListing);
  SetYesNo(s.BestOffer, row.BestOfferEnabled);
  SetYesNo(s.TopRated, row.TopRatedSeller);
  SetYesNo(s.EbayPlus, row.eBayPlus);
  const TIds& ids = s.LeafCategories.empty() ? s.PathCategories : s.LeafCategories;
  if (!ids.empty()) page.Categories.Set(ids[0], row.Category, row.CategoryPath);
  if (s.LeafCategories.size() > 1) page.Categories.Set(s.LeafCategories[1], row.Category2, row.CategoryPath2);
  row.Gesamt = TotalPrice(row);
  CutToWidths(row);
}

// The rows are reserved for the page's limit when it comes first, as in eBay's answers (at most
// 200 listings a page; a larger figure is not trusted that far).
void ReadSummaries(od::value& v, const TCategoryLookup& lookup, platform::TDateTime now, int bias, TBrowsePage& page) {
  constexpr int64_t kMostReserved = 1000;
  page.Rows.reserve(page.Rows.size() + static_cast<size_t>(std::clamp<int64_t>(page.Limit, 0, kMostReserved)));
  TPageLookups lookups(lookup);
  ForEachItem(v, [&](od::value& item) {
    ++page.Listings;
    TSummary summary;
    TResultRow& row = page.Rows.emplace_back();  // filled in place
    ForEachField(item, [&](std::string_view key, od::value& value) { ReadField(key, value, summary, row); });
    FinishRow(summary, lookups, now, bias, row);
    if (row.Nr.empty()) page.Rows.pop_back();
  });
}

void ReadWarningParameters(od::value& v, TBrowseWarning& w) {
  ForEachItem(v, [&w](od::value& parameter) {
    std::string name, text;
    ForEachField(parameter, [&](std::string_view key, od::value& value) {
      if (Is(key, "name")) name = Text(value);
      else if (Is(key, "value")) text = Text(value);
    });
    w.Parameters.emplace_back(std::move(name), std::move(text));
  });
}

void ReadWarnings(od::value& v, std::vector<TBrowseWarning>& warnings) {
  ForEachItem(v, [&warnings](od::value& entry) {
    TBrowseWarning& w = warnings.emplace_back();
    ForEachField(entry, [&w](std::string_view key, od::value& value) {
      if (Is(key, "errorId")) {
        if (double n = 0; Number(value, n)) w.Code = std::to_string(static_cast<int64_t>(n));
      } else if (Is(key, "message")) {
        w.Message = Text(value);
      } else if (Is(key, "parameters")) {
        ReadWarningParameters(value, w);
      }
    });
  });
}

int64_t Count(od::value& v) {
  double n = 0;
  return Number(v, n) ? static_cast<int64_t>(n) : 0;
}

// Empties a page for the next read; a page read again keeps the room of its rows.
void ClearPage(TBrowsePage& page) {
  std::vector<TResultRow> rows = std::move(page.Rows);
  rows.clear();
  page = TBrowsePage();
  page.Rows = std::move(rows);
}

}  // namespace

int BrowseListingTypeCode(bool auction, bool fixedPrice, bool bestOffer, bool advertisement) {
  if (auction) return fixedPrice ? 4 : 2;
  if (fixedPrice || bestOffer) return 3;
  if (advertisement) return 5;
  return 0;
}

bool ParseBrowseTime(std::string_view t, int timeZoneBias, platform::TDateTime& local) {
  TDayMemo days;
  return ParseBrowseTime(t, timeZoneBias, days, local);
}

bool ReadBrowsePage(const std::string& body, const TCategoryLookup& categories, platform::TDateTime nowLocal,
                    int timeZoneBias, TBrowsePage& page, std::string& error) {
  ClearPage(page);
  std::string copy;
  const std::string* source = &body;
  if (body.capacity() < body.size() + kPadding) {
    copy.reserve(body.size() + kPadding);
    copy.assign(body);
    source = &copy;
  }
  try {
    thread_local od::parser parser;  // keeps its buffers from page to page
    od::document doc;
    Check(parser.iterate(source->data(), source->size(), source->capacity()).get(doc));
    od::object root;
    Check(doc.get_object().get(root));
    ForEachField(root, [&](std::string_view key, od::value& value) {
      if (Is(key, "total")) page.Total = Count(value);
      else if (Is(key, "offset")) page.Offset = Count(value);
      else if (Is(key, "limit")) page.Limit = Count(value);
      else if (Is(key, "itemSummaries")) ReadSummaries(value, categories, nowLocal, timeZoneBias, page);
      else if (Is(key, "next")) page.HasNext = !View(value).empty();
      else if (Is(key, "warnings")) ReadWarnings(value, page.Warnings);
    });
    const char* rest = nullptr;
    if (doc.current_location().get(rest) == SUCCESS) throw simdjson::simdjson_error(simdjson::TRAILING_CONTENT);
    return true;
  } catch (const simdjson::simdjson_error& e) {
    error = e.what();
    page = TBrowsePage();
    return false;
  }
}
