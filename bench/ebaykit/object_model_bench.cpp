// Building and clearing response trees: the work every page of results costs the kit.
#include <benchmark/benchmark.h>

#include <string>

#include "ebaykit/generated/eBayFindingAPI.h"

namespace {

// Sets 27 leaf values, many through nested accessors such as primaryCategory() or sellerInfo(), so
// one item fills several sub-objects; only the ids, title, URLs and seller name vary with i, e.g.
// i = 7 gives itemId "12345678907" and seller "buchhandel_7".
void FillItem(TeBayF_SearchItem* item, int i) {
  const std::string n = std::to_string(i);
  item->itemId()->SetW3CStringValue("1234567890" + n);
  item->title()->SetW3CStringValue("Der Herr der Ringe Sammlerausgabe Band " + n);
  item->globalId()->SetW3CStringValue("EBAY-DE");
  item->primaryCategory()->categoryId()->SetW3CStringValue("261186");
  item->primaryCategory()->categoryName()->SetW3CStringValue("Bücher");
  item->galleryURL()->SetW3CStringValue("https://thumbs.example.invalid/pict/" + n + ".jpg");
  item->viewItemURL()->SetW3CStringValue("https://www.ebay.de/itm/" + n);
  // New() appends one more entry to the repeated paymentMethod list and returns it for filling.
  item->paymentMethod()->New()->SetW3CStringValue("PayPal");
  item->postalCode()->SetW3CStringValue("10115");
  item->location()->SetW3CStringValue("Berlin,Deutschland");
  item->country()->SetW3CStringValue("DE");
  item->sellerInfo()->sellerUserName()->SetW3CStringValue("buchhandel_" + n);
  item->sellerInfo()->feedbackScore()->SetW3CStringValue("1523");
  item->sellerInfo()->positiveFeedbackPercent()->SetW3CStringValue("99.8");
  item->sellerInfo()->topRatedSeller()->SetW3CStringValue("true");
  item->shippingInfo()->shippingServiceCost()->SetW3CStringValue("4.5");
  item->shippingInfo()->shippingServiceCost()->currencyId()->SetW3CStringValue("EUR");
  item->shippingInfo()->shippingType()->SetW3CStringValue("Flat");
  item->sellingStatus()->currentPrice()->SetW3CStringValue("12.5");
  item->sellingStatus()->currentPrice()->currencyId()->SetW3CStringValue("EUR");
  item->sellingStatus()->bidCount()->SetW3CStringValue("3");
  item->sellingStatus()->timeLeft()->SetW3CStringValue("P1DT2H3M4S");
  item->listingInfo()->startTime()->SetW3CStringValue("2024-03-01T08:05:09.000Z");
  item->listingInfo()->endTime()->SetW3CStringValue("2024-03-08T08:05:09.000Z");
  item->listingInfo()->listingType()->SetW3CStringValue("Auction");
  item->condition()->conditionId()->SetW3CStringValue("3000");
  item->condition()->conditionDisplayName()->SetW3CStringValue("Gebraucht");
}

void BM_ConstructClearFindingResponse100(benchmark::State& state) {
  for (auto _ : state) {
    // Constructed inside the loop, so each timed iteration covers construction, the 100 appended
    // items, Clear and the destructor at the end of the scope.
    TeBayF_FindItemsAdvancedResponse response;
    response.ack()->SetW3CStringValue("Success");
    for (int i = 0; i < 100; ++i) FillItem(response.searchResult()->item()->New(), i);
    // Reading Count() through DoNotOptimize keeps the filled tree observably used, so the filling
    // cannot be dropped.
    benchmark::DoNotOptimize(response.searchResult()->item()->Count());
    // Clear is timed on the full 100-item tree, before the destructor runs on whatever remains.
    response.Clear();
  }
}
BENCHMARK(BM_ConstructClearFindingResponse100)->Unit(benchmark::kMillisecond);

}  // namespace
