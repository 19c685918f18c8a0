/*
 * Builds a 35,000-category tree and one Finding-style response page of 100 items once. Each timed
 * round then empties a result table and turns every item into a row with RowFromSearchItem, which
 * gets category names and paths through a TCategoryTableLookup over that tree. An item whose id
 * the table already holds is skipped. Only the emptying, the duplicate test and the row building
 * fall inside the timed loop.
 */
#include "data/category_lookup.h"
#include "data/result_table.h"
#include "search/result_ingestion.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kCategoryCount = 35000;
// With kChildrenPerCategory this fixes the parent formula in MarketplaceTree: the level sizes are
// 35, 350 and 3,500, and the last level takes the remaining ids up to 35,000.
constexpr int kTopLevelCount = 35;
constexpr int kChildrenPerCategory = 10;
constexpr int kItemsPerPage = 100;

// A four-level tree like a marketplace's: 35 top-level categories, ten children each down to
// the leaves, numbered from 1 in breadth-first order.
TCategoryTable MarketplaceTree() {
  TCategoryTable table;
  for (int id = 1; id <= kCategoryCount; ++id) {
    const bool topLevel = id <= kTopLevelCount;
    // A top-level id is its own parent; for the rest, ids 36 to 45 give (0..9) / 10 + 1 = 1, and
    // id 46 gives 10 / 10 + 1 = 2, so each run of ten consecutive ids shares one parent.
    const int parent = topLevel ? id : (id - kTopLevelCount - 1) / kChildrenPerCategory + 1;
    const std::string name = (topLevel ? "Hauptgruppe " : "Untergruppe Größe ") + std::to_string(id);
    // The first three levels hold 35 + 350 + 3,500 = 3,885 ids, so every id above that lies on the
    // fourth level and is marked a leaf; the level field is left at 0 for all rows.
    table.Append({std::to_string(id), std::to_string(parent), name, id > 3885 ? "Y" : "N", 0});
  }
  return table;
}

void SetAmount(TeBayF_Amount* amount, double value, const char* currency) {
  amount->SetValue(value);
  amount->currencyId()->SetValue(currency);
}

// One item with what eBay typically sends for a German search.
void FillItem(TeBayF_SearchItem& item, int i) {
  // Item i starts on day 1 + i % 20 of the month at hour i % 24, and its end time is set to start
  // + 7 further down.
  const platform::TDateTime start = platform::EncodeDateTime(2024, 3, 1 + i % 20, i % 24, 15, 0);
  item.itemId()->SetValue(std::to_string(284500000000 + 7919LL * i));
  item.title()->SetValue("Fahrradschloss Kette Bügelschloss mit Halterung, stabil, Modell " + std::to_string(i));
  if (i % 4 == 0) item.subtitle()->SetValue("Versand innerhalb von 24 Stunden");
  // For i up to 99 this gives ids from 4,000 to 34,789, all inside the 1 to 35,000 range of
  // MarketplaceTree, so every primary category is found in the cache.
  item.primaryCategory()->categoryId()->SetValue(std::to_string(4000 + 311 * i));
  item.primaryCategory()->categoryName()->SetValue("Untergruppe");
  // Only every tenth item gets a secondary category, from 5,000 up to 13,730 for i = 90.
  if (i % 10 == 0) item.secondaryCategory()->categoryId()->SetValue(std::to_string(5000 + 97 * i));
  item.galleryURL()->SetValue("https://thumbs.ebaystatic.com/pict/" + std::to_string(284500000000 + i) + "_1.jpg");
  item.viewItemURL()->SetValue("https://www.ebay.de/itm/" + std::to_string(284500000000 + i));
  item.paymentMethod()->New()->SetValue("PayPal");
  if (i % 3 == 0) item.paymentMethod()->New()->SetValue("CashOnPickup");
  item.postalCode()->SetValue("1011" + std::to_string(i % 10));
  item.location()->SetValue("Berlin,Deutschland");
  item.country()->SetValue("DE");
  item.sellerInfo()->sellerUserName()->SetValue("radhaus-" + std::to_string(i % 17));
  item.sellerInfo()->feedbackScore()->SetValue(int64_t{1200 + i});
  item.sellerInfo()->positiveFeedbackPercent()->SetValue(99.4);
  item.sellerInfo()->feedbackRatingStar()->SetValue("Turquoise");
  item.sellerInfo()->topRatedSeller()->SetValue(i % 2 == 0);
  if (i % 5 == 0) {
    item.storeInfo()->storeName()->SetValue("Radhaus Berlin");
    item.storeInfo()->storeURL()->SetValue("https://stores.ebay.de/radhaus-berlin");
  }
  SetAmount(item.shippingInfo()->shippingServiceCost(), 4.99, "EUR");
  item.shippingInfo()->shippingType()->SetValue("Flat");
  item.shippingInfo()->shipToLocations()->New()->SetValue("DE");
  SetAmount(item.sellingStatus()->currentPrice(), 19.9 + i, "EUR");
  SetAmount(item.sellingStatus()->convertedCurrentPrice(), 19.9 + i, "EUR");
  item.sellingStatus()->bidCount()->SetValue(i % 3);
  item.sellingStatus()->sellingState()->SetValue("Active");
  item.sellingStatus()->timeLeft()->SetValue("P3DT4H12M5S");
  // The listing type cycles by i % 3: 0 is FixedPrice with best offer, 1 is Auction, 2 is
  // AuctionWithBIN with a buy-it-now price; for i = 5 that price is 64.
  const bool auction = i % 3 != 0;
  item.listingInfo()->listingType()->SetValue(auction ? (i % 3 == 1 ? "Auction" : "AuctionWithBIN") : "FixedPrice");
  item.listingInfo()->bestOfferEnabled()->SetValue(!auction);
  item.listingInfo()->buyItNowAvailable()->SetValue(i % 3 == 2);
  if (i % 3 == 2) {
    SetAmount(item.listingInfo()->buyItNowPrice(), 59 + i, "EUR");
    SetAmount(item.listingInfo()->convertedBuyItNowPrice(), 59 + i, "EUR");
  }
  item.listingInfo()->startTime()->SetAsGMTDateTime(start);
  item.listingInfo()->endTime()->SetAsGMTDateTime(start + 7);
  item.returnsAccepted()->SetValue(true);
  item.condition()->conditionId()->SetValue(i % 2 ? 1000 : 3000);
  item.condition()->conditionDisplayName()->SetValue(i % 2 ? "Neu" : "Gebraucht");
  item.isMultiVariationListing()->SetValue(false);
  item.topRatedListing()->SetValue(i % 2 == 0);
  item.eBayPlusEnabled()->SetValue(i % 7 == 0);
}

// The ingest loop is bounded by the count field rather than by the number of items added, so count
// must equal the 100 items filled in here.
void FillPage(TeBayF_FindItemsAdvancedResponse& page) {
  page.paginationOutput()->pageNumber()->SetValue(1);
  page.paginationOutput()->entriesPerPage()->SetValue(kItemsPerPage);
  page.paginationOutput()->totalPages()->SetValue(12);
  page.paginationOutput()->totalEntries()->SetValue(1150);
  page.searchResult()->count()->SetValue(kItemsPerPage);
  for (int i = 0; i < kItemsPerPage; ++i) FillItem(*page.searchResult()->item()->New(), i);
}

// One page of 100 listings into the emptied result table, the duplicate test first as the page
// handler does it, with the category names and paths from a 35,000-category cache. Emptying the
// table of the previous round is counted too.
void BM_IngestPage100(benchmark::State& state) {
  // The tree, its lookup and the page are built once, before timing starts.
  const TCategoryTable categories = MarketplaceTree();
  const TCategoryTableLookup lookup(categories);
  TeBayF_FindItemsAdvancedResponse page;
  FillPage(page);
  const platform::TDateTime now = platform::EncodeDateTime(2024, 3, 21, 12, 0, 0);
  TResultTable table;
  for (auto _ : state) {
    table.EmptyDatabase();
    const TeBayF_SearchResult& result = *page.searchResult();
    // Reads the count field of the page.
    const int count = result.count()->Value();
    for (int i = 0; i < count; ++i) {
      const TeBayF_SearchItem& item = *result.item()->Get(i);
      // The item ids step by 7,919 from one base and are all distinct, so this test never skips an
      // item here and every round ends with 100 rows.
      if (table.Contains(item.itemId()->Value())) continue;
      table.Insert(RowFromSearchItem(item, lookup, now));
    }
    benchmark::DoNotOptimize(table.Count());
  }
  // Checked once after the last round, on the table that round left behind.
  if (table.Count() != kItemsPerPage) state.SkipWithError("not every item was inserted");
}
BENCHMARK(BM_IngestPage100)->Unit(benchmark::kMicrosecond);

}  // namespace
