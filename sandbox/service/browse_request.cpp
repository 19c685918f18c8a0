/*
 * Reads the query parameters of a Browse search into a BrowseRequest, or into the first
 * BrowseError that refuses it. ReadBrowseRequest runs its steps in a fixed order: marketplace,
 * paging, keywords and categories, filters, the length check for description search, field groups,
 * then sort. Each step returns an optional problem, and the first refusal ends the reading.
 * WarnOrRefuse turns problems with status 200 into entries of Warnings instead. FilterReader reads
 * the fields of `filter` one by one but applies price, currency, pickup and condition values only
 * after all fields are read, so the order of those fields within the filter does not matter.
 */
#include "sandbox/service/browse_request.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "sandbox/filter_values.h"
#include "sandbox/postal_codes.h"
#include "sandbox/service/browse_filter_syntax.h"
#include "sandbox/service/browse_marketplaces.h"

namespace sandbox {
namespace {

using Problem = std::optional<BrowseError>;

// The international mile.
constexpr double kKmPerMile = 1.609344;

// A missing parameter reads as empty text, the same as an empty one. ReadPaging therefore tests
// presence with count first.
std::string Param(const httplib::Params& params, const char* name) {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

// The whole text must be a decimal integer that fits in an int. "", "12a", "+5" and values beyond
// the int range all give nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number as the engine's item filters read it.
std::string NumberText(double value) {
  // Four decimals: 12.5 becomes "12.5000".
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  return buffer;
}

// Exactly two ASCII capitals, so "de" and "DEU" fail.
bool IsCountryCode(std::string_view text) {
  return text.size() == 2 && std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The limit is read before the offset because the multiple-of-limit check uses it. Without a limit
// parameter that check uses the default of 50.
Problem ReadPaging(const httplib::Params& params, BrowseRequest& request) {
  if (params.count("limit")) {
    const auto limit = ParseInt(Param(params, "limit"));
    if (!limit) return LimitNotInteger();
    // Accepted limits run from 1 to 200.
    if (*limit < 1 || *limit > kMaxBrowseLimit) return LimitOutOfRange();
    request.Limit = *limit;
  }
  if (params.count("offset")) {
    const auto offset = ParseInt(Param(params, "offset"));
    if (!offset) return OffsetNotInteger();
    if (*offset < 0) return NegativeOffset();
    if (*offset >= kMaxBrowseListings) return OffsetBeyondLimit();
    // With limit 20, offset 30 is refused while offset 40 passes. The highest offset that can pass
    // is the largest multiple of the limit below 10,000.
    if (*offset % request.Limit != 0) return OffsetNotMultipleOfLimit();
    request.Offset = *offset;
  }
  return std::nullopt;
}

// A problem eBay answers with status 200 becomes a warning; any other refuses the request.
Problem WarnOrRefuse(Problem problem, BrowseRequest& request) {
  // An absent problem passes through as absent.
  if (!problem || problem->Status != 200) return problem;
  request.Warnings.push_back(std::move(*problem));
  return std::nullopt;
}

Problem ReadKeywordsAndCategories(const httplib::Params& params, BrowseRequest& request) {
  // Keywords longer than kMaxQueryCharacters are cut, not refused.
  request.Search.Keywords = CutToCharacters(Param(params, "q"), kMaxQueryCharacters);
  const std::string categories = Param(params, "category_ids");
  for (const FilterField& field : SplitFilterFields(categories)) {
    // One field with a value, or a name that is not a whole number, drops every category id,
    // including those already taken, and adds a single warning.
    if (!field.Value.empty() || !ParseWholeNumber(field.Name)) {
      request.Search.CategoryIds.clear();
      request.Warnings.push_back(InvalidCategoryIds());
      break;
    }
    request.Search.CategoryIds.push_back(field.Name);
  }
  // A query is blank when it is empty or holds only spaces; a tab counts as text. When invalid
  // category ids were dropped and the query is blank, the request is refused as missing its query.
  const bool blankQuery = request.Search.Keywords.find_first_not_of(' ') == std::string::npos;
  if (blankQuery && request.Search.CategoryIds.empty()) return MissingQuery();
  return std::nullopt;
}

// Translates the filter fields into the engine's item filters and the Browse-only conditions.
class FilterReader {
 public:
  explicit FilterReader(BrowseRequest& request) : request_(request) {}

  Problem Read(std::string_view filter) {
    for (const FilterField& field : SplitFilterFields(filter)) {
      // A filter eBay cannot read is left out with a warning; its partial values go with it.
      const size_t kept = request_.Search.ItemFilters.size(), conditions = conditions_.size();
      if (Problem problem = ReadField(field)) {
        request_.Search.ItemFilters.resize(kept);
        conditions_.resize(conditions);
        if (Problem refusal = WarnOrRefuse(std::move(problem), request_)) return refusal;
      }
    }
    // Price and pickup are applied after every field, so their warnings follow those of the fields
    // and can use a priceCurrency given later in the filter.
    if (Problem problem = WarnOrRefuse(ApplyPrice(), request_)) return problem;
    if (Problem problem = WarnOrRefuse(ApplyPickup(), request_)) return problem;
    // Condition ids and condition names end up in one Condition filter, added last.
    if (!conditions_.empty()) Add("Condition", conditions_);
    return std::nullopt;
  }

 private:
  void Add(std::string name, std::vector<std::string> values) {
    request_.Search.ItemFilters.push_back({std::move(name), std::move(values)});
  }

  Problem ReadField(const FilterField& field) {
    const std::string& name = field.Name;
    const std::string& value = field.Value;
    // Names match exactly. A field named twice is read twice; for price, priceCurrency and the
    // pickup fields the later value replaces the earlier.
    if (name == "price") return ReadPriceRange(value);
    if (name == "priceCurrency") return Keep(value, priceCurrency_);
    if (name == "buyingOptions") return ReadBuyingOptions(value);
    if (name == "conditionIds") return ReadConditionIds(value);
    if (name == "conditions") return ReadConditionNames(value);
    if (name == "itemEndDate") return ReadEndDates(value);
    if (name == "itemLocationCountry") return ReadCountry(name, value, "LocatedIn");
    if (name == "deliveryCountry") return ReadCountry(name, value, "AvailableTo");
    if (name == "sellers") return ReadSellers(name, value, "Seller");
    if (name == "excludeSellers") return ReadSellers(name, value, "ExcludeSeller");
    if (name == "bidCount") return ReadBidCount(value);
    if (name == "maxDeliveryCost") return ReadMaxDeliveryCost(value);
    if (name == "deliveryOptions") return ReadDeliveryOptions(value);
    if (name == "sellerAccountTypes") return ReadSellerAccountTypes(value);
    if (name == "searchInDescription") return ReadFlag(name, value, request_.Search.DescriptionSearch);
    if (name == "returnsAccepted") return ReadFlag(name, value, request_.ReturnsAcceptedOnly);
    if (name == "qualifiedPrograms") return ReadQualifiedPrograms(value);
    // Every name beginning with "pickup" is kept, including an unknown one such as "pickupFoo",
    // which then makes ApplyPickup reject the set.
    if (name.starts_with("pickup")) return Keep(value, pickup_[name]);
    return std::nullopt;  // filters the sandbox does not evaluate are left out, as eBay ignores unknown ones
  }

  // A field read together with others once all are known.
  static Problem Keep(const std::string& value, std::string& into) {
    into = value;
    return std::nullopt;
  }

  Problem ReadPriceRange(const std::string& value) {
    // Either bound may be empty; a bound that is present must parse as a decimal.
    price_ = ParseFilterRange(value);
    if (!price_ || (!price_->Low.empty() && !ParseDecimal(price_->Low)) ||
        (!price_->High.empty() && !ParseDecimal(price_->High)))
      return InvalidFilterValue("price");
    return std::nullopt;
  }

  // The range in the marketplace's currency; a currency of the sandbox's table is converted.
  Problem ApplyPrice() {
    if (!price_) return std::nullopt;
    // A price range without priceCurrency is refused or warned about, depending on the status of
    // the problem.
    if (priceCurrency_.empty()) return PriceWithoutCurrency();
    const Marketplace& site = *request_.Site;
    const Marketplace* from = &site;
    if (priceCurrency_ != site.Currency) {
      from = nullptr;
      // The loop does not stop at the first match, so the last marketplace in table order with
      // that currency is the one converted from.
      for (const Marketplace& other : Marketplaces())
        if (other.Currency == priceCurrency_) from = &other;
      if (!from) return InvalidFilterValue("priceCurrency");
    }
    // Each bound is converted into the site's currency and written with four decimals.
    const auto bound = [&](const std::string& text) { return NumberText(ConvertPrice(*ParseDecimal(text), *from, site)); };
    if (!price_->Low.empty()) Add("MinPrice", {bound(price_->Low)});
    if (!price_->High.empty()) Add("MaxPrice", {bound(price_->High)});
    return std::nullopt;
  }

  Problem ReadBuyingOptions(const std::string& value) {
    // The set replaces the default kFixedPrice. One unknown name rejects the whole field and keeps
    // the default.
    const auto names = ParseFilterSet(value);
    if (!names) return InvalidFilterValue("buyingOptions");
    unsigned options = 0;
    for (const std::string& name : *names) {
      const auto option = ParseBuyingOption(name);
      if (!option) return InvalidFilterValue("buyingOptions");
      options |= *option;
    }
    request_.BuyingOptions = options;
    return std::nullopt;
  }

  Problem ReadConditionIds(const std::string& value) {
    const auto ids = ParseFilterSet(value);
    if (!ids) return InvalidFilterValue("conditionIds");
    for (const std::string& id : *ids) {
      // Ids are checked as whole numbers but passed on as the given text.
      if (!ParseWholeNumber(id)) return InvalidFilterValue("conditionIds");
      conditions_.push_back(id);
    }
    return std::nullopt;
  }

  Problem ReadConditionNames(const std::string& value) {
    const auto names = ParseFilterSet(value);
    if (!names) return InvalidFilterValue("conditions");
    for (const std::string& name : *names) {
      // The API's names are mapped to the engine's words; any other name rejects the field.
      if (name == "NEW") conditions_.push_back("New");
      else if (name == "USED") conditions_.push_back("Used");
      else if (name == "UNSPECIFIED") conditions_.push_back("Unspecified");
      else return InvalidFilterValue("conditions");
    }
    return std::nullopt;
  }

  Problem ReadEndDates(const std::string& value) {
    const auto range = ParseFilterRange(value);
    // Both bounds are checked as ISO UTC times but passed on as the original text.
    if (!range || (!range->Low.empty() && !ParseIsoUtc(range->Low)) ||
        (!range->High.empty() && !ParseIsoUtc(range->High)))
      return InvalidFilterValue("itemEndDate");
    if (!range->Low.empty()) Add("EndTimeFrom", {range->Low});
    if (!range->High.empty()) Add("EndTimeTo", {range->High});
    return std::nullopt;
  }

  Problem ReadCountry(const std::string& name, const std::string& value, const char* engineName) {
    if (!IsCountryCode(value)) return InvalidFilterValue(name);
    Add(engineName, {value});
    return std::nullopt;
  }

  Problem ReadSellers(const std::string& name, const std::string& value, const char* engineName) {
    const auto sellers = ParseFilterSet(value);
    if (!sellers) return InvalidFilterValue(name);
    // More than kMaxFilterSellers names (250) is refused, whatever the status decides.
    if (sellers->size() > kMaxFilterSellers) return TooManySellers();
    Add(engineName, *sellers);
    return std::nullopt;
  }

  Problem ReadBidCount(const std::string& value) {
    const auto range = ParseFilterRange(value);
    if (!range || (!range->Low.empty() && !ParseWholeNumber(range->Low)) ||
        (!range->High.empty() && !ParseWholeNumber(range->High)))
      return InvalidFilterValue("bidCount");
    if (!range->Low.empty()) Add("MinBids", {range->Low});
    if (!range->High.empty()) Add("MaxBids", {range->High});
    return std::nullopt;
  }

  // eBay supports the value 0 alone: free shipping.
  Problem ReadMaxDeliveryCost(const std::string& value) {
    const auto cost = ParseDecimal(value);
    // Only a value that parses as 0 is accepted.
    if (!cost || *cost != 0) return InvalidFilterValue("maxDeliveryCost");
    Add("FreeShippingOnly", {"true"});
    return std::nullopt;
  }

  Problem ReadDeliveryOptions(const std::string& value) {
    const auto options = ParseFilterSet(value);
    if (!options) return InvalidFilterValue("deliveryOptions");
    for (const std::string& option : *options) {
      // SHIP_TO_HOME is accepted but adds nothing, because shipped listings are not narrowed
      // further.
      if (option == "SELLER_ARRANGED_LOCAL_PICKUP") Add("LocalPickupOnly", {"true"});
      else if (option != "SHIP_TO_HOME") return InvalidFilterValue("deliveryOptions");
    }
    return std::nullopt;
  }

  Problem ReadSellerAccountTypes(const std::string& value) {
    // eBay's Seller type names the marketplaces where an account type exists.
    static constexpr std::string_view kSupported[] = {"EBAY_AT", "EBAY_BE", "EBAY_CH", "EBAY_DE", "EBAY_ES",
                                                      "EBAY_FR", "EBAY_GB", "EBAY_IE", "EBAY_IT", "EBAY_PL"};
    // The marketplace is checked before the value, so an unsupported site answers
    // SellerAccountTypesNotSupported even for an invalid value.
    const std::string_view site = BrowseIdOf(*request_.Site);
    if (std::find(std::begin(kSupported), std::end(kSupported), site) == std::end(kSupported))
      return SellerAccountTypesNotSupported(site, "EBAY_AT, EBAY_BE, EBAY_CH, EBAY_DE, EBAY_ES, EBAY_FR, EBAY_GB, "
                                                  "EBAY_IE, EBAY_IT, EBAY_PL");
    const auto types = ParseFilterSet(value);
    if (!types) return InvalidFilterValue("sellerAccountTypes");
    bool business = false, individual = false;
    for (const std::string& type : *types) {
      if (type == "BUSINESS") business = true;
      else if (type == "INDIVIDUAL") individual = true;
      else return InvalidFilterValue("sellerAccountTypes");
    }
    // Naming both types, or neither, adds no filter because every seller then passes; {BUSINESS}
    // alone adds "Business".
    if (business != individual) Add("SellerBusinessType", {business ? "Business" : "Private"});
    return std::nullopt;
  }

  Problem ReadFlag(const std::string& name, const std::string& value, bool& flag) {
    // Only the lowercase words are accepted.
    if (value != "true" && value != "false") return InvalidFilterValue(name);
    flag = value == "true";
    return std::nullopt;
  }

  Problem ReadQualifiedPrograms(const std::string& value) {
    const auto programs = ParseFilterSet(value);
    if (!programs) return InvalidFilterValue("qualifiedPrograms");
    for (const std::string& program : *programs)
      if (program == "EBAY_PLUS") request_.EbayPlusOnly = true;
    return std::nullopt;
  }

  // pickupCountry, pickupPostalCode, pickupRadius and pickupRadiusUnit come together or not at all.
  Problem ApplyPickup() {
    if (pickup_.empty()) return std::nullopt;
    PickupArea area;
    // These lookups insert any missing key as empty text, so after them the map always holds the
    // four names. The size test below therefore only catches extra pickup-prefixed names, while a
    // missing value fails the country, postal code, radius or unit test as empty text.
    area.Country = pickup_["pickupCountry"];
    area.PostalCode = pickup_["pickupPostalCode"];
    const auto radius = ParseInt(pickup_["pickupRadius"]);
    const std::string unit = pickup_["pickupRadiusUnit"];
    if (pickup_.size() != 4 || !IsCountryCode(area.Country) || !IsValidPostalCode(area.Country, area.PostalCode) ||
        !radius || *radius <= 0 || (unit != "km" && unit != "mi"))
      return IncompletePickupFilters();
    area.Miles = unit == "mi";
    // 10 mi gives 16.09344 km; a radius in km is taken as it is.
    area.RadiusKm = area.Miles ? *radius * kKmPerMile : *radius;
    request_.Pickup = area;
    // A pickup area also narrows the search to listings with local pickup.
    Add("LocalPickupOnly", {"true"});
    return std::nullopt;
  }

  BrowseRequest& request_;
  std::optional<FilterRange> price_;
  std::string priceCurrency_;
  std::vector<std::string> conditions_;
  std::map<std::string, std::string> pickup_;
};

void ReadFieldgroups(const std::string& value, BrowseRequest& request) {
  static constexpr std::string_view kKnown[] = {"ASPECT_REFINEMENTS", "BUYING_OPTION_REFINEMENTS",
                                                "CATEGORY_REFINEMENTS", "CONDITION_REFINEMENTS",
                                                "EXTENDED", "MATCHING_ITEMS", "FULL"};
  for (const FilterField& group : SplitFilterFields(value)) {
    // Each bad group adds a warning that quotes the whole parameter, so two bad groups give two
    // equal warnings. Field groups never refuse a request.
    if (!group.Value.empty() || std::find(std::begin(kKnown), std::end(kKnown), group.Name) == std::end(kKnown)) {
      request.Warnings.push_back(InvalidFieldgroups(value));
      continue;
    }
    if (group.Name == "EXTENDED" || group.Name == "FULL") request.Extended = true;
  }
}

size_t CharacterCount(std::string_view text) {
  // Counts every byte that does not continue a UTF-8 sequence, so "é", which is two bytes, counts
  // once.
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

}  // namespace

// Returns the bytes before the lead byte of character number limit+1. With limit 2, "aéb" is cut
// at 'b' and gives "aé"; a limit of 0 gives an empty text.
std::string CutToCharacters(std::string_view text, size_t limit) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // continues a character
    if (characters++ == limit) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

std::variant<BrowseRequest, BrowseError> ReadBrowseRequest(const httplib::Params& params,
                                                           const std::string& marketplaceId) {
  BrowseRequest request;
  request.Site = MarketplaceOfBrowseId(marketplaceId);
  if (!request.Site) return UnsupportedMarketplace(marketplaceId, SupportedBrowseIds());
  if (Problem problem = ReadPaging(params, request)) return *problem;
  if (Problem problem = ReadKeywordsAndCategories(params, request)) return *problem;
  // The reader holds a reference to `request` and writes filters, flags and warnings straight into
  // it.
  if (Problem problem = FilterReader(request).Read(Param(params, "filter"))) return *problem;
  // The check comes after the filters because searchInDescription is set there. It counts the
  // keywords after cutting, so a single character, even a multibyte one, is refused.
  if (request.Search.DescriptionSearch && CharacterCount(request.Search.Keywords) <= 1)
    return QueryTooShortForDescription();
  ReadFieldgroups(Param(params, "fieldgroups"), request);
  // An unreadable sort, or a sort by distance without a complete pickup area, adds a warning and
  // keeps the default BestMatch order.
  const auto order = ParseResultOrder(Param(params, "sort"));
  if (!order) request.Warnings.push_back(InvalidSort());  // answered in the default order
  else if (*order == ResultOrder::Distance && !request.Pickup) request.Warnings.push_back(IncompletePickupFilters());
  else request.Order = *order;
  return request;
}

}  // namespace sandbox
