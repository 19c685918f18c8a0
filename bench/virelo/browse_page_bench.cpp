// Reading a Browse search page of 200 listings into result rows, against simdjson's own parse of
// the same bytes (the goal: within 1.5 times of it).
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <optional>
#include <string>
#include <vector>

#include "search/browse_page.h"

namespace {

class TCategories : public TCategoryLookup {
 public:
  bool Find(const std::string& id, std::string& name, std::string& path) const override {
    if (id.size() % 2) return false;
    name = "Fahrräder";
    path = "Sport > Radsport > Fahrräder";
    return true;
  }
};

// A page in the shape eBay answers, with the fields every listing of a real page carries.
std::string Page200() {
  std::string body = R"({"href":"https://api.ebay.com/buy/browse/v1/item_summary/search?q=fahrrad&limit=200&offset=0",)"
                     R"("total":48211,"limit":200,"offset":0,"itemSummaries":[)";
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(110000000000LL + i * 7919);
    const bool auction = i % 3 == 0;
    if (i) body += ',';
    body += R"({"itemId":"v1|)" + n + R"(|0","title":"Damen Fahrrad 28 Zoll Stadtrad Nr. )" + std::to_string(i) +
            R"( sehr gut erhalten","leafCategoryIds":[")" + std::to_string(177831 + i % 5) +
            R"("],"categories":[{"categoryId":")" + std::to_string(177831 + i % 5) +
            R"(","categoryName":"Fahrräder"},{"categoryId":"888","categoryName":"Sport"}],)"
            R"("image":{"imageUrl":"https://i.ebayimg.com/images/g/abc)" + n + R"(/s-l225.jpg"},)"
            R"("price":{"value":")" + std::to_string(100 + i) + R"(.50","currency":"EUR"},)"
            R"("itemHref":"https://api.ebay.com/buy/browse/v1/item/v1%7C)" + n + R"(%7C0",)"
            R"("seller":{"username":"seller_)" + std::to_string(i % 37) +
            R"(","feedbackPercentage":"99.4","feedbackScore":)" + std::to_string(1000 + i) + "},"
            R"("condition":"Gebraucht","conditionId":"3000",)"
            R"("thumbnailImages":[{"imageUrl":"https://i.ebayimg.com/images/g/abc/s-l1600.jpg"}],)"
            R"("shippingOptions":[{"shippingCostType":"FIXED","shippingCost":{"value":"4.99","currency":"EUR"}}],)"
            R"("buyingOptions":[)" + (auction ? R"("AUCTION","FIXED_PRICE"],"currentBidPrice":{"value":"55.00","currency":"EUR"},"bidCount":3,)"
                                              : R"("FIXED_PRICE","BEST_OFFER"],)") +
            R"("itemWebUrl":"https://www.ebay.de/itm/)" + n + R"(","itemLocation":{"postalCode":"10115","country":"DE","city":"Berlin"},)"
            R"("adultOnly":false,"legacyItemId":")" + n + R"(","availableCoupons":false,)"
            R"("itemCreationDate":"2024-03-04T10:00:00.000Z","itemEndDate":"2024-03-10T18:30:15.000Z",)"
            R"("topRatedBuyingExperience":)" + (i % 2 ? "true" : "false") +
            R"(,"priorityListing":false,"listingMarketplaceId":"EBAY_DE"})";
  }
  body += "]}";
  std::string padded;
  padded.reserve(body.size() + simdjson::SIMDJSON_PADDING);
  padded.assign(body);
  return padded;
}

void BM_ReadBrowsePage200(benchmark::State& state) {
  const std::string body = Page200();
  const TCategories categories;
  const platform::TDateTime now = platform::EncodeDateTime(2024, 3, 5, 10, 0, 0);
  TBrowsePage page;
  std::string error;
  for (auto _ : state) {
    if (!ReadBrowsePage(body, categories, now, -60, page, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(page.Rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
  state.counters["rows"] = static_cast<double>(page.Rows.size());
}
BENCHMARK(BM_ReadBrowsePage200);

// simdjson's full parse of the same bytes into its document tape: the floor for any reader.
void BM_ParseBrowsePage200Raw(benchmark::State& state) {
  const std::string body = Page200();
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element doc;
    if (parser.parse(body.data(), body.size(), false).get(doc)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseBrowsePage200Raw);

// What any reader on simdjson's On-Demand front end pays before it reads a value: the first pass
// over the bytes and a walk over every field of every listing, each value skipped unread.
void BM_WalkBrowsePage200Fields(benchmark::State& state) {
  const std::string body = Page200();
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    size_t fields = 0;
    simdjson::ondemand::document doc = parser.iterate(body.data(), body.size(), body.capacity());
    for (auto field : doc.get_object()) {
      if (field.unescaped_key().value() != "itemSummaries") continue;
      for (auto item : field.value().get_array())
        for (auto itemField : item.get_object()) fields += itemField.key().value().raw() != nullptr;
    }
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_WalkBrowsePage200Fields);

// The three texts of a row too long to be kept inside the string itself (title, picture address,
// category path), copied into 200 rows and freed again, as reading a page does.
void BM_CopyBrowsePage200LongTexts(benchmark::State& state) {
  struct TTexts {
    std::optional<std::string> Title, GalleryUrl, CategoryPath;
  };
  const std::string title = "Damen Fahrrad 28 Zoll Stadtrad Nr. 100 sehr gut erhalten";
  const std::string url = "https://i.ebayimg.com/images/g/abc110000791900/s-l225.jpg";
  const std::string path = "Sport > Radsport > Fahrräder";
  std::vector<TTexts> rows;
  for (auto _ : state) {
    rows.clear();
    for (int i = 0; i < 200; ++i) {
      TTexts& row = rows.emplace_back();
      row.Title.emplace(title);
      row.GalleryUrl.emplace(url);
      row.CategoryPath = path;
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_CopyBrowsePage200LongTexts);

}  // namespace
