/*
 * Builds the sellers of one marketplace from word lists chosen by the site's language.
 * GenerateSellers fills a vector of default sellers one by one in a fixed order: a user name not
 * yet taken, a feedback score, a positive percentage derived from that score, the top-rated flag,
 * a business type and sometimes a store, then a country, city and postal code. All draws come from
 * the one Rng passed in, so reordering these steps changes the value each later draw yields. The
 * set of taken names exists only for a single call.
 */
#include "sandbox/seller_generator.h"

#include <cmath>
#include <unordered_set>

#include "sandbox/countries.h"
#include "sandbox/postal_codes.h"

namespace sandbox {
namespace {

// User names join a first and a second word; store names use both lists plus a store word.
struct NameParts {
  std::vector<std::string_view> first;
  std::vector<std::string_view> second;
  std::vector<std::string_view> storeWords;
};

// German sites get the German words; every other language gets the English ones.
const NameParts& PartsFor(SiteLanguage language) {
  static const NameParts german = {
      {"elektro", "mode",         "sammler", "technik", "retro",    "hobby", "kfz",
       "garten",  "buecher",      "spiele",  "uhren",   "foto",     "haus",  "mega",
       "top",     "schnaeppchen", "oldie",   "vinyl",   "werkzeug", "baby"},
      {"shop", "handel", "markt",    "24",      "kiste",     "berlin", "welt",
       "ecke", "profi",  "freund",   "fuchs",   "kalle",     "fritz",  "oma",
       "opa",  "lager",  "paradies", "express", "stuebchen", "hamburg"},
      {"Shop", "Handel", "Outlet", "Store", "Welt"}};
  static const NameParts english = {
      {"best", "deal", "vintage", "tech", "retro", "gadget", "bargain", "classic", "smart",
       "direct", "outlet", "pro", "happy", "top", "mega", "collect"},
      {"store", "deals", "trader", "hub", "shop", "seller", "4u", "zone", "warehouse", "co", "mart",
       "finds", "world", "express", "depot", "direct"},
      {"Shop", "Store", "Outlet", "Trading"}};
  return language == SiteLanguage::German ? german : english;
}

// 88% of sellers live in the site's country; the rest draw from the language's list of nearby
// origins, and a draw equal to the site's country becomes "US".
std::string_view HomeOrAbroad(const Marketplace& site, Rng& rng) {
  static const std::vector<std::string_view> nearGerman = {"DE", "AT", "CH", "PL",
                                                           "NL", "GB", "US", "HK"};
  static const std::vector<std::string_view> nearEnglish = {"US", "GB", "DE", "HK", "CA", "AU"};
  if (rng.Chance(0.88)) return site.Country;
  const auto& origins = site.Language == SiteLanguage::German ? nearGerman : nearEnglish;
  const std::string_view pick = rng.Pick(origins);
  return pick == site.Country ? std::string_view("US") : pick;
}

// Draws words, a join and an optional number until `taken` accepts the name; for example "retro",
// "_", "hamburg" and 1977 give "retro_hamburg1977". The number is either 1 to 99 or 1955 to 2005.
std::string UserName(const NameParts& parts, Rng& rng, std::unordered_set<std::string>& taken) {
  static const std::vector<std::string_view> joins = {"", "-", "_", "."};
  for (;;) {
    std::string name = std::string(rng.Pick(parts.first)) + std::string(rng.Pick(joins)) +
                       std::string(rng.Pick(parts.second));
    if (rng.Chance(0.4))
      name += std::to_string(rng.Chance(0.5) ? rng.Between(1, 99) : rng.Between(1955, 2005));
    if (taken.insert(name).second) return name;
  }
}

// 3% have no feedback; the rest get 250000^u truncated, spread evenly on a log scale from 1 to
// just under 250000, so u = 0.5 gives 500.
int FeedbackScore(Rng& rng) {
  if (rng.Chance(0.03)) return 0;
  return static_cast<int>(std::exp(rng.Unit() * std::log(250000.0)));
}

// A score of 0 reports 0.0; otherwise 100 − 8u³ rounded to one decimal, which bunches values near
// 100: u = 0.5 gives 99.0.
double PositivePercent(int score, Rng& rng) {
  if (score == 0) return 0.0;
  const double u = rng.Unit();
  return std::round((100.0 - u * u * u * 8.0) * 10.0) / 10.0;
}

// Subtracting 32 turns an ASCII lower-case first letter into its capital; other first characters
// stay.
std::string Capitalized(std::string_view word) {
  std::string s(word);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return s;
}

// Keeps ASCII letters, lowered, and digits; spaces and all else drop out, so "Retro Hamburg Shop"
// gives "retrohamburgshop".
std::string Slug(std::string_view text) {
  std::string slug;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z')
      slug += static_cast<char>(c + 32);
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      slug += c;
  }
  return slug;
}

// The store URL is the site's host, "/str/" and the slug of the store name.
void OpenStore(const Marketplace& site, const NameParts& parts, Seller& seller, Rng& rng) {
  seller.StoreName = Capitalized(rng.Pick(parts.first)) + " " +
                     Capitalized(rng.Pick(parts.second)) + " " +
                     std::string(rng.Pick(parts.storeWords));
  seller.StoreUrl = "https://" + std::string(site.Host) + "/str/" + Slug(seller.StoreName);
}

// Uses the result of FindCountry directly, so every code HomeOrAbroad can return must be a known
// country with cities.
void PlaceSeller(Seller& seller, std::string_view country, Rng& rng) {
  const Country* c = FindCountry(country);
  const City& city = rng.Pick(c->Cities);
  seller.Country = std::string(country);
  seller.City = std::string(city.Name);
  seller.PostalCode = MakePostalCode(country, city.PostalPrefix, rng);
}

}  // namespace

std::vector<Seller> GenerateSellers(const Marketplace& site, int count, Rng& rng) {
  const NameParts& parts = PartsFor(site.Language);
  std::unordered_set<std::string> taken;
  std::vector<Seller> sellers(static_cast<size_t>(count));
  for (Seller& s : sellers) {
    s.UserName = UserName(parts, rng, taken);
    s.FeedbackScore = FeedbackScore(rng);
    s.PositiveFeedbackPercent = PositivePercent(s.FeedbackScore, rng);
    // The 60% chance is drawn only when the score and percentage both qualify, so how many draws a
    // seller uses varies.
    s.TopRatedSeller =
        s.FeedbackScore >= 100 && s.PositiveFeedbackPercent >= 99.0 && rng.Chance(0.6);
    s.BusinessType = rng.Chance(0.4) ? SellerBusinessType::Commercial : SellerBusinessType::Private;
    // Only commercial sellers can have a store, 60% of them, about 24% of all sellers.
    if (s.BusinessType == SellerBusinessType::Commercial && rng.Chance(0.6))
      OpenStore(site, parts, s, rng);
    PlaceSeller(s, HomeOrAbroad(site, rng), rng);
  }
  return sellers;
}

}  // namespace sandbox
