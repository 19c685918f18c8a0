/*
 * Holds the fixed marketplace table as a function-local static, built on the first call and
 * returned by reference, so pointers from the lookups stay valid for the program's run. Both
 * lookups scan the table in order and return the first match. Prices are converted through each
 * currency's euro rate.
 */
#include "sandbox/marketplaces.h"

#include <cmath>

namespace sandbox {
namespace {

// Only ASCII a to z are upper-cased before comparing, so "ebay-de" matches "EBAY-DE" while every
// other byte must be equal.
bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

}  // namespace

const std::vector<Marketplace>& Marketplaces() {
  // Every EUR row has rate 1.0, so a conversion that takes the first row with a given currency
  // gives the same result whichever EUR row it finds.
  static const std::vector<Marketplace> sites = {
      {"EBAY-DE", "DE", "EUR", SiteLanguage::German, "www.ebay.de", 1.0},
      {"EBAY-AT", "AT", "EUR", SiteLanguage::German, "www.ebay.at", 1.0},
      {"EBAY-NLBE", "BE", "EUR", SiteLanguage::English, "www.benl.ebay.be", 1.0},
      {"EBAY-ENCA", "CA", "CAD", SiteLanguage::English, "www.ebay.ca", 0.68},
      {"EBAY-CH", "CH", "CHF", SiteLanguage::German, "www.ebay.ch", 1.04},
      {"EBAY-GB", "GB", "GBP", SiteLanguage::English, "www.ebay.co.uk", 1.17},
      {"EBAY-US", "US", "USD", SiteLanguage::English, "www.ebay.com", 0.92},
      {"EBAY-AU", "AU", "AUD", SiteLanguage::English, "www.ebay.com.au", 0.61},
      {"EBAY-HK", "HK", "HKD", SiteLanguage::English, "www.ebay.com.hk", 0.118},
      {"EBAY-MY", "MY", "MYR", SiteLanguage::English, "www.ebay.com.my", 0.197},
      {"EBAY-SG", "SG", "SGD", SiteLanguage::English, "www.ebay.com.sg", 0.69},
      {"EBAY-ES", "ES", "EUR", SiteLanguage::English, "www.ebay.es", 1.0},
      {"EBAY-FR", "FR", "EUR", SiteLanguage::English, "www.ebay.fr", 1.0},
      {"EBAY-IN", "IN", "INR", SiteLanguage::English, "www.ebay.in", 0.011},
      {"EBAY-IT", "IT", "EUR", SiteLanguage::English, "www.ebay.it", 1.0},
      {"EBAY-NL", "NL", "EUR", SiteLanguage::English, "www.ebay.nl", 1.0},
      {"EBAY-PH", "PH", "PHP", SiteLanguage::English, "www.ebay.ph", 0.0163},
      {"EBAY-PL", "PL", "PLN", SiteLanguage::English, "www.ebay.pl", 0.23},
  };
  return sites;
}

const Marketplace* FindMarketplace(std::string_view globalId) {
  for (const Marketplace& site : Marketplaces())
    if (SameAscii(site.GlobalId, globalId)) return &site;
  return nullptr;
}

const Marketplace* MarketplaceOfCountry(std::string_view country) {
  for (const Marketplace& site : Marketplaces())
    if (site.Country == country) return &site;
  return nullptr;
}

double ConvertPrice(double value, const Marketplace& from, const Marketplace& to) {
  // The price goes through euros and is rounded to cents: 10 GBP to USD is 10 × 1.17 / 0.92 =
  // 12.717…, so 1271.7 cents, which rounds to 12.72. Converting within one currency still rounds
  // to cents.
  return std::round(value * from.EuroPerUnit / to.EuroPerUnit * 100.0) / 100.0;
}

}  // namespace sandbox
