/*
 * Parses the search subcommand's arguments into a TSearchOptions. Two static maps drive it:
 * options without a value set a field directly, and options with a value hand the next argument to
 * a setter that may reject it, so parsing stops at the first unknown name, missing value or
 * rejected value. Setters are built from pointers to TSearchMask members, so one helper serves
 * every field of the same kind.
 */
#include "search_options.h"

#include <QDateTime>
#include <functional>
#include <map>

#include "search/countries.h"
#include "search/marketplaces.h"
#include "shell/parallel_requests.h"

namespace {

// Accepts only a whole number in the closed range low..high; on failure out keeps its old value.
// With 0..3, both "4" and "x" fail.
bool ToInt(const QString& text, int low, int high, int& out) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < low || v > high) return false;
  out = v;
  return true;
}

bool ToLocalDateTime(const QString& text, platform::TDateTime& out) {
  const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
  if (!dt.isValid()) return false;
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The parsed date and clock fields are passed on as they stand; TryEncodeDateTime decides
  // whether they form a valid TDateTime.
  return platform::TryEncodeDateTime({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}, out);
}

using TFlagSetter = std::function<void(TSearchOptions&)>;
using TValueSetter = std::function<bool(TSearchOptions&, const QString&)>;

const std::map<QString, TFlagSetter>& Flags() {
  // Built once, on the first call, and shared afterwards.
  static const std::map<QString, TFlagSetter> flags = {
      {"--description", [](TSearchOptions& o) { o.Mask.IncludeDescription = true; }},
      {"--typo", [](TSearchOptions& o) { o.Mask.Tippfehler = true; }},
      {"--located-in", [](TSearchOptions& o) { o.Mask.LocatedIn = true; }},
      {"--available-in", [](TSearchOptions& o) { o.Mask.AvailableIn = true; }},
      {"--top-rated", [](TSearchOptions& o) { o.Mask.TopRatedSellerOnly = true; }},
      {"--free-shipping", [](TSearchOptions& o) { o.Mask.FreeShipping = true; }},
      {"--paypal", [](TSearchOptions& o) { o.Mask.PayPal = true; }},
      {"--pickup", [](TSearchOptions& o) { o.Mask.LocalPickUpOnly = true; }},
      {"--best-offer", [](TSearchOptions& o) { o.Mask.BestOfferOnly = true; }},
      {"--yes", [](TSearchOptions& o) { o.Answer = true; }},
      {"--no", [](TSearchOptions& o) { o.Answer = false; }},
  };
  return flags;
}

// Text fields accept any string, even an empty one.
TValueSetter Text(QString TSearchMask::*field) {
  return [field](TSearchOptions& o, const QString& v) {
    o.Mask.*field = v;
    return true;
  };
}

// Range 0..high inclusive; the number is stored as given.
TValueSetter Position(int TSearchMask::*field, int high) {
  return [field, high](TSearchOptions& o, const QString& v) { return ToInt(v, 0, high, o.Mask.*field); };
}

TValueSetter Moment(platform::TDateTime TSearchMask::*field) {
  return [field](TSearchOptions& o, const QString& v) { return ToLocalDateTime(v, o.Mask.*field); };
}

const std::map<QString, TValueSetter>& Values() {
  static const std::map<QString, TValueSetter> values = {
      {"--keywords", Text(&TSearchMask::SearchText)},
      {"--marketplace", Position(&TSearchMask::Plattform, MarketplaceCount() - 1)},
      {"--category", Position(&TSearchMask::CategoryId, 2147483647)},
      {"--price-min", Text(&TSearchMask::PriceMin)},
      {"--price-max", Text(&TSearchMask::PriceMax)},
      {"--listing-type", Position(&TSearchMask::ItemType, 3)},
      {"--condition", Position(&TSearchMask::ItemCondition, 2)},
      {"--bids", Position(&TSearchMask::BidRange, 9)},
      {"--end", Position(&TSearchMask::EndDate, kEndDateTimeRange)},
      {"--end-from", Moment(&TSearchMask::EndTimeFrom)},
      {"--end-to", Moment(&TSearchMask::EndTimeTo)},
      {"--country", [](TSearchOptions& o, const QString& v) {
         int n = 0;
         // The number must lie within the country list; that country's label is stored as well, so
         // CountryText and Country agree.
         if (!ToInt(v, 0, CountryCount() - 1, n)) return false;
         o.Mask.CountryText = CountryLabel(n);
         o.Mask.Country = n;
         return true;
       }},
      {"--postal-code", Text(&TSearchMask::PostalCode)},
      {"--max-distance", Text(&TSearchMask::MaxDistance)},
      {"--seller", Text(&TSearchMask::Seller)},
      {"--exclude-seller", Text(&TSearchMask::ExcludeSeller)},
      {"--seller-type", Position(&TSearchMask::SellerBusinessType, 2)},
      {"--feedback-min", Text(&TSearchMask::FeedbackScoreMin)},
      {"--min-qty", Text(&TSearchMask::MinQuantity)},
      {"--max-qty", Text(&TSearchMask::MaxQuantity)},
      {"--api", [](TSearchOptions& o, const QString& v) {
         // Only these two exact lowercase words are accepted; anything else makes the option
         // invalid.
         if (v != QLatin1String("finding") && v != QLatin1String("browse")) return false;
         o.Api = v == QLatin1String("browse") ? TSearchApi::Browse : TSearchApi::Finding;
         return true;
       }},
      {"--parallel", [](TSearchOptions& o, const QString& v) {
         int parallel = 0;
         // Limited to 1..kMaxParallelRequests, so 0 is rejected.
         if (!ToInt(v, 1, kMaxParallelRequests, parallel)) return false;
         o.ParallelRequests = parallel;
         return true;
       }},
      {"--exclude-list", [](TSearchOptions& o, const QString& v) {
         // Only the name is kept here; the file is read when the search runs, so a missing file
         // shows up then and not as a usage error.
         o.ExcludeListFile = v;
         return true;
       }},
  };
  return values;
}

}  // namespace

std::optional<TSearchOptions> ParseSearchOptions(const QStringList& args, QString& error) {
  TSearchOptions options;
  // Sets a country label even when --country is absent.
  options.Mask.CountryText = CountryLabel(0);
  for (int i = 0; i < args.size(); ++i) {
    const QString& name = args.at(i);
    // Flags are looked up first; an option later in the list overwrites an earlier one, so "--yes
    // --no" ends with Answer false.
    if (const auto flag = Flags().find(name); flag != Flags().end()) {
      flag->second(options);
      continue;
    }
    const auto value = Values().find(name);
    if (value == Values().end()) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, so "--keywords --typo" sets
    // the keywords to "--typo" instead of setting the flag.
    if (i + 1 >= args.size() || !value->second(options, args.at(i + 1))) {
      error = "missing or invalid value for " + name;
      return std::nullopt;
    }
    ++i;
  }
  return options;
}

QString SearchUsage() {
  return QStringLiteral(
      "usage: virelo-cli search [--keywords TEXT] [--description] [--typo] [--marketplace N]\n"
      "         [--category ID] [--price-min TEXT] [--price-max TEXT] [--listing-type N] [--condition N]\n"
      "         [--bids N] [--end N] [--end-from ISO] [--end-to ISO] [--located-in] [--available-in]\n"
      "         [--country N] [--postal-code TEXT] [--max-distance TEXT] [--seller TEXT]\n"
      "         [--exclude-seller TEXT] [--seller-type N] [--top-rated] [--feedback-min TEXT]\n"
      "         [--min-qty TEXT] [--max-qty TEXT] [--free-shipping] [--paypal] [--pickup] [--best-offer]\n"
      "         [--exclude-list FILE] [--api finding|browse] [--parallel N] [--yes | --no]\n");
}
