/*
 * Turns a request's item filters into an ItemFilterSet and tests listings against it. Read checks
 * the buyer postal code and hands each filter to ReadFilter. ReadFilter sends multi-value filters
 * to their own readers and the rest to ReadSingleValue's tables of member pointers; end times are
 * checked last, and the first error stops reading. Most readers replace whatever an earlier filter
 * of the same name set. Accepts then runs seller, offer, delivery and end-time checks, where an
 * unset member lets everything through.
 */
#include "sandbox/item_filters.h"

#include <algorithm>
#include <string_view>

#include "sandbox/filter_values.h"
#include "sandbox/postal_codes.h"

namespace sandbox {
namespace {

// Only A to Z are folded; other bytes must match exactly, and texts of different lengths never
// match.
bool SameAsciiText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

template <class Field>
using FieldTable = std::vector<std::pair<std::string_view, Field>>;

template <class Field>
const Field* FieldNamed(const FieldTable<Field>& table, std::string_view name) {
  for (const auto& [fieldName, field] : table)
    if (fieldName == name) return &field;
  return nullptr;
}

}  // namespace

std::variant<ItemFilterSet, SearchError> ItemFilterSet::Read(const SearchRequest& request,
                                                             const MarketplaceListings& listings,
                                                             UtcMillis now) {
  ItemFilterSet set(listings);
  // Without a postal code, MaxDistance has nothing to measure from and is left unchecked.
  if (!request.BuyerPostalCode.empty()) {
    if (!IsValidPostalCode(listings.Site().Country, request.BuyerPostalCode))
      return MakeSearchError(SearchErrorId::InvalidPostalCode);
    set.buyerPostalCode_ = request.BuyerPostalCode;
  }
  for (const ItemFilter& filter : request.ItemFilters)
    if (Result error = set.ReadFilter(filter)) return *error;
  // Runs after all filters, since EndTimeFrom and EndTimeTo may arrive in either order.
  if (Result error = set.CheckEndTimes(now)) return *error;
  return set;
}

ItemFilterSet::Result ItemFilterSet::ReadFilter(const ItemFilter& filter) {
  const std::string_view name = filter.Name;
  if (name == "Seller") return ReadSellers(filter.Values);
  if (name == "ExcludeSeller") return ReadExcludedSellers(filter.Values);
  if (name == "LocatedIn") return ReadLocatedIn(filter.Values);
  if (name == "ListingType") return ReadListingTypes(filter.Values);
  if (name == "SellerBusinessType") return ReadBusinessType(filter.Values);
  if (name == "Condition") return ReadConditions(filter.Values);
  // Unknown names fall through ReadSingleValue unchanged. A typed filter with no values parses an
  // empty text and fails; for example, MinPrice without a value gives InvalidNumber.
  return ReadSingleValue(name, FirstValue(filter.Values));
}

// Filters with one value: a flag, a whole number, a price, an instant or a plain text.
ItemFilterSet::Result ItemFilterSet::ReadSingleValue(std::string_view name,
                                                     std::string_view value) {
  static const FieldTable<bool ItemFilterSet::*> flags = {
      {"TopRatedSellerOnly", &ItemFilterSet::topRatedOnly_},
      {"FreeShippingOnly", &ItemFilterSet::freeShippingOnly_},
      {"LocalPickupOnly", &ItemFilterSet::localPickupOnly_},
      {"BestOfferOnly", &ItemFilterSet::bestOfferOnly_},
      {"HideDuplicateItems", &ItemFilterSet::hideDuplicates_}};
  static const FieldTable<std::optional<long long> ItemFilterSet::*> numbers = {
      {"FeedbackScoreMin", &ItemFilterSet::feedbackMin_},
      {"MinBids", &ItemFilterSet::minBids_},
      {"MaxBids", &ItemFilterSet::maxBids_},
      {"MinQuantity", &ItemFilterSet::minQuantity_},
      {"MaxQuantity", &ItemFilterSet::maxQuantity_},
      {"MaxDistance", &ItemFilterSet::maxDistance_}};
  static const FieldTable<std::optional<double> ItemFilterSet::*> prices = {
      {"MinPrice", &ItemFilterSet::minPrice_}, {"MaxPrice", &ItemFilterSet::maxPrice_}};
  static const FieldTable<std::optional<UtcMillis> ItemFilterSet::*> times = {
      {"EndTimeFrom", &ItemFilterSet::endTimeFrom_}, {"EndTimeTo", &ItemFilterSet::endTimeTo_}};

  if (name == "AvailableTo") {
    availableTo_ = UpperAscii(value);
  } else if (name == "PaymentMethod") {
    // Kept as given; AcceptsDelivery compares it ignoring ASCII case.
    paymentMethod_ = std::string(value);
  } else if (const auto* field = FieldNamed(flags, name)) {
    const auto flag = ParseFlag(value);
    if (!flag) return MakeSearchError(SearchErrorId::InvalidBoolean);
    this->*(*field) = *flag;
  } else if (const auto* field = FieldNamed(numbers, name)) {
    // The parsed optional is stored and then tested, so "10" sets MaxBids to 10, while "ten"
    // stores nothing and reports InvalidNumber.
    if (!(this->*(*field) = ParseWholeNumber(value)))
      return MakeSearchError(SearchErrorId::InvalidNumber);
  } else if (const auto* field = FieldNamed(prices, name)) {
    if (!(this->*(*field) = ParseDecimal(value)))
      return MakeSearchError(SearchErrorId::InvalidNumber);
  } else if (const auto* field = FieldNamed(times, name)) {
    if (!(this->*(*field) = ParseIsoUtc(value)))
      return MakeSearchError(SearchErrorId::InvalidDateTime);
  }
  return std::nullopt;
}

ItemFilterSet::Result ItemFilterSet::CheckEndTimes(UtcMillis now) const {
  // With kEndTimeTolerance at one minute, an EndTimeTo 30 seconds before now passes and one two
  // minutes before fails.
  const UtcMillis earliest = now - kEndTimeTolerance;
  if ((endTimeFrom_ && *endTimeFrom_ < earliest) || (endTimeTo_ && *endTimeTo_ < earliest))
    return MakeSearchError(SearchErrorId::InvalidEndTimeRange);
  // Equal from and to times are allowed.
  if (endTimeFrom_ && endTimeTo_ && *endTimeFrom_ > *endTimeTo_) return EndTimeFromAfterEndTimeTo();
  return std::nullopt;
}

// Every name must belong to a seller of the marketplace.
ItemFilterSet::Result ItemFilterSet::ReadSellers(const Values& values) {
  allowedSellers_.assign(listings_->Sellers().size(), 0);
  for (const std::string& name : values) {
    const auto seller = listings_->FindSeller(name);
    // The error carries the name the seller filter could not find.
    if (!seller) return MakeSearchError(SearchErrorId::UnknownSeller, name);
    allowedSellers_[*seller] = 1;
  }
  return std::nullopt;
}

ItemFilterSet::Result ItemFilterSet::ReadExcludedSellers(const Values& values) {
  excludedSellers_.assign(listings_->Sellers().size(), 0);
  // Unknown names are skipped here, unlike in ReadSellers.
  for (const std::string& name : values)
    if (const auto seller = listings_->FindSeller(name)) excludedSellers_[*seller] = 1;
  return std::nullopt;
}

ItemFilterSet::Result ItemFilterSet::ReadLocatedIn(const Values& values) {
  locatedIn_.clear();
  for (const std::string& value : values) {
    // "WorldWide" anywhere in the list lifts the country restriction and skips the remaining
    // values.
    if (SameAsciiText(value, "WorldWide")) {
      locatedIn_.clear();
      return std::nullopt;
    }
    // Upper-cased so it compares directly against a listing's Country.
    locatedIn_.push_back(UpperAscii(value));
  }
  return std::nullopt;
}

ItemFilterSet::Result ItemFilterSet::ReadListingTypes(const Values& values) {
  unsigned types = 0;
  for (const std::string& value : values) {
    // "All" is matched case-sensitively and resets the mask to 0, which means any type.
    if (value == "All") {
      listingTypes_ = 0;
      return std::nullopt;
    }
    const auto type = ParseListingType(value);
    if (!type) return MakeSearchError(SearchErrorId::InvalidListingType);
    // One bit per listing type: a type with value 2 sets bit 4.
    types |= 1u << static_cast<int>(*type);
  }
  listingTypes_ = types;
  return std::nullopt;
}

// "Business" is eBay's filter value for commercial sellers; other values restrict nothing.
ItemFilterSet::Result ItemFilterSet::ReadBusinessType(const Values& values) {
  const std::string_view value = FirstValue(values);
  if (value == "Private") businessType_ = SellerBusinessType::Private;
  if (value == "Business" || value == "Commercial") businessType_ = SellerBusinessType::Commercial;
  return std::nullopt;
}

// Condition ids, or the names "New" (1000 to 1999), "Used" (2000 to 6999, refurbished included)
// and "Unspecified" (no condition given).
ItemFilterSet::Result ItemFilterSet::ReadConditions(const Values& values) {
  conditions_.clear();
  for (const std::string& value : values) {
    if (const auto id = ParseWholeNumber(value)) {
      // A numeric id becomes a one-id range, so "3000" gives {3000, 3000}.
      conditions_.push_back({static_cast<int>(*id), static_cast<int>(*id)});
    } else if (value == "New") {
      conditions_.push_back({1000, 1999});
    } else if (value == "Used") {
      conditions_.push_back({2000, 6999});
    } else if (value == "Unspecified") {
      conditions_.push_back({0, 0});
    } else {
      return MakeSearchError(SearchErrorId::InvalidItemCondition);
    }
  }
  return std::nullopt;
}

bool ItemFilterSet::Accepts(size_t listing) const {
  const Listing& l = listings_->Listings()[listing];
  return AcceptsSeller(l) && AcceptsOffer(l) && AcceptsDelivery(l) && AcceptsEndTime(l);
}

bool ItemFilterSet::AcceptsSeller(const Listing& l) const {
  // Flags are indexed by seller index, as ReadSellers and ReadExcludedSellers fill them.
  if (!allowedSellers_.empty() && !allowedSellers_[l.SellerIndex]) return false;
  if (!excludedSellers_.empty() && excludedSellers_[l.SellerIndex]) return false;
  const Seller& s = listings_->SellerOf(l);
  if (topRatedOnly_ && !s.TopRatedSeller) return false;
  if (feedbackMin_ && s.FeedbackScore < *feedbackMin_) return false;
  return !businessType_ || s.BusinessType == *businessType_;
}

bool ItemFilterSet::AcceptsOffer(const Listing& l) const {
  if (listingTypes_ != 0 && (listingTypes_ & (1u << static_cast<int>(l.Type))) == 0) return false;
  if (!conditions_.empty() &&
      std::none_of(conditions_.begin(), conditions_.end(), [&](const ConditionRange& r) {
        // Both ends of a condition range are inclusive.
        return l.ConditionId >= r.first && l.ConditionId <= r.last;
      }))
    return false;
  // A listing without a bid count counts as having no bids.
  const long long bids = l.BidCount.value_or(0);
  if ((minBids_ && bids < *minBids_) || (maxBids_ && bids > *maxBids_)) return false;
  const double price = l.ConvertedCurrentPrice.Value;
  if ((minPrice_ && price < *minPrice_) || (maxPrice_ && price > *maxPrice_)) return false;
  if ((minQuantity_ && l.Quantity < *minQuantity_) || (maxQuantity_ && l.Quantity > *maxQuantity_))
    return false;
  return !bestOfferOnly_ || l.BestOfferEnabled;
}

bool ItemFilterSet::AcceptsDelivery(const Listing& l) const {
  if (!locatedIn_.empty() &&
      std::find(locatedIn_.begin(), locatedIn_.end(), l.Country) == locatedIn_.end())
    return false;
  if (!availableTo_.empty() && !ShipsToCountry(l, availableTo_)) return false;
  // Free shipping needs a known shipping cost of exactly 0; a missing cost rejects the listing.
  if (freeShippingOnly_ && !(l.ShippingServiceCost && l.ShippingServiceCost->Value == 0))
    return false;
  if (localPickupOnly_ && !l.LocalPickup) return false;
  if (!paymentMethod_.empty() &&
      std::none_of(l.PaymentMethods.begin(), l.PaymentMethods.end(),
                   [&](const std::string& m) { return SameAsciiText(m, paymentMethod_); }))
    return false;
  if (maxDistance_ && !buyerPostalCode_.empty()) {
    const auto km =
        PostalDistanceKm(listings_->Site().Country, buyerPostalCode_, l.Country, l.PostalCode);
    // A distance that cannot be computed rejects the listing; a distance equal to the maximum
    // passes.
    if (!km || *km > static_cast<double>(*maxDistance_)) return false;
  }
  return true;
}

bool ItemFilterSet::AcceptsEndTime(const Listing& l) const {
  // Both end-time bounds are inclusive.
  return (!endTimeFrom_ || l.EndTime >= *endTimeFrom_) && (!endTimeTo_ || l.EndTime <= *endTimeTo_);
}

}  // namespace sandbox
