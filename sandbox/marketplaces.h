// The eBay marketplaces the sandbox serves, each with its country, currency and language.
#pragma once

#include <string_view>
#include <vector>

namespace sandbox {

enum class SiteLanguage { German, English };

struct Marketplace {
  std::string_view GlobalId;  // "EBAY-DE"
  std::string_view Country;   // two-letter code
  std::string_view Currency;  // ISO 4217
  SiteLanguage Language;
  std::string_view Host;  // web host of the listing pages
  double EuroPerUnit;     // fixed exchange rate of the currency
};

const std::vector<Marketplace>& Marketplaces();

// Compared without regard to case; nullptr for an unknown Global ID.
const Marketplace* FindMarketplace(std::string_view globalId);

// The marketplace at home in a country (its currency is the country's); nullptr when none is.
const Marketplace* MarketplaceOfCountry(std::string_view country);

// A price converted between two currencies of the table, rounded to cents.
double ConvertPrice(double value, const Marketplace& from, const Marketplace& to);

}  // namespace sandbox
