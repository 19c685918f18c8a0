// Reading and writing eBay documents: a findItemsAdvanced result page (100 items, about 190 KB,
// built from the genuine Tolkien page with the seller data the program asks for), a whole
// GetCategories tree of 20,000 categories, and the fully set search request. The raw libxml2 SAX
// pass over the same page is the yardstick for the kit's reader.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "ebaykit/ebay_session.h"
#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_xml.h"

namespace {

// The read benchmark rejects a page that does not parse to exactly this many items.
constexpr int kPageItems = 100;
constexpr int kCategoryCount = 20000;
// Categories 0..33 are top level; every later category i hangs under (i - 34) / 4, so each parent
// gets four children, e.g. i = 34..37 sit under category 0 and i = 38 starts category 1.
constexpr int kTopCategories = 34;
constexpr int kChildrenPerCategory = 4;

// Reads the file whole in binary mode below a fixtures root fixed at build time; a file that
// cannot be opened yields an empty string, which each benchmark using it then reports as a skipped
// run.
std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(VIRELO_TEST_FIXTURES) + "/ebay/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Values vary with the item index so items differ: item 5 gives feedback score 1185 (1000 + 5 *
// 37), percent 99.5 and topRatedSeller false, since only multiples of 3 are top rated.
std::string SellerInfo(int item) {
  const std::string n = std::to_string(item);
  return "<sellerInfo><sellerUserName>mittelerde-antiquariat-" + n + "</sellerUserName><feedbackScore>" +
         std::to_string(1000 + item * 37) + "</feedbackScore><positiveFeedbackPercent>99." + std::to_string(item % 10) +
         "</positiveFeedbackPercent><feedbackRatingStar>Turquoise</feedbackRatingStar><topRatedSeller>" +
         (item % 3 == 0 ? "true" : "false") + "</topRatedSeller></sellerInfo>";
}

// The genuine 100-item page with a sellerInfo element in every item, where the output selector
// SellerInfo of the program's searches puts it (before shippingInfo).
std::string BuildFindItemsAdvancedPage() {
  const std::string genuine = ReadFixture("finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml");
  std::string page;
  page.reserve(genuine.size() + kPageItems * 256);
  const std::string before = "<shippingInfo>";
  size_t copied = 0;
  int item = 0;
  // The next search starts past the tag just found, otherwise find would return the same position
  // forever; copied stays at the tag so the tag itself goes out with the following stretch. With
  // the first tag at offset 500, bytes 0..499 are copied, item 0's block follows and copying
  // resumes at 500.
  for (size_t at = genuine.find(before); at != std::string::npos; at = genuine.find(before, at + before.size())) {
    page.append(genuine, copied, at - copied);
    page += SellerInfo(item++);
    copied = at;
  }
  // Copies from the last tag to the end; with no tag at all this copies the whole fixture
  // unchanged.
  page.append(genuine, copied, std::string::npos);
  return page;
}

// The page the program reads for every search, and the genuine page as eBay sent it.
const std::string& FindItemsAdvancedPage() {
  // Function-local static: the splice runs once, on first use, and every call returns the same
  // string, whose address the reader benchmark compares against.
  static const std::string page = BuildFindItemsAdvancedPage();
  return page;
}

const std::string& GenuineFindItemsAdvancedPage() {
  static const std::string page = ReadFixture("finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml");
  return page;
}

// One Category element as eBay sends it for DetailLevel ReturnAll. Categories after the top ones
// hang, four each, under earlier categories, which gives a tree five to six levels deep.
void AppendCategory(std::string& doc, int index, int level, int parentId) {
  const int id = 10000 + index;
  // A category is a leaf when its first child index, index * 4 + 34, would fall past the last
  // category: index 4991 still has children 19998 and 19999, while index 4992 would start at 20002
  // and is a leaf.
  const bool leaf = index * kChildrenPerCategory + kTopCategories >= kCategoryCount;
  doc += "<Category><BestOfferEnabled>true</BestOfferEnabled><AutoPayEnabled>true</AutoPayEnabled><CategoryID>";
  doc += std::to_string(id);
  doc += "</CategoryID><CategoryLevel>";
  doc += std::to_string(level);
  doc += "</CategoryLevel><CategoryName>";
  // Every seventh name carries non-ASCII bytes and an escaped ampersand, so reading this element
  // also covers an entity and multi-byte text.
  doc += index % 7 == 0 ? "M\xC3\xBCnzen &amp; Banknoten " : "Sammeln: Kategorie ";
  doc += std::to_string(id);
  doc += "</CategoryName><CategoryParentID>";
  doc += std::to_string(parentId);
  doc += "</CategoryParentID><Expired>false</Expired><IntlAutosFixedCat>false</IntlAutosFixedCat><LeafCategory>";
  doc += leaf ? "true" : "false";
  doc += "</LeafCategory><Virtual>false</Virtual><LSD>false</LSD></Category>";
}

std::string BuildGetCategoriesResponse() {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetCategoriesResponse xmlns=\"urn:ebay:apis:eBLBaseComponents\">"
      "<Timestamp>2024-03-01T08:05:09.123Z</Timestamp><Ack>Success</Ack><Version>1279</Version>"
      "<Build>E1279_CORE_API_19146446_R1</Build><CategoryArray>";
  // Levels are kept per index because a child's level is its parent's plus one, and the parent
  // index is always smaller than the child's, so it is filled already.
  std::vector<int> levels(kCategoryCount);
  for (int i = 0; i < kCategoryCount; ++i) {
    // Top categories name themselves as parent, so their CategoryParentID equals their own ID; i =
    // 170 has parent (170 - 34) / 4 = 34, which is at level 2, giving level 3.
    const int parent = i < kTopCategories ? i : (i - kTopCategories) / kChildrenPerCategory;
    levels[i] = i < kTopCategories ? 1 : levels[parent] + 1;
    AppendCategory(doc, i, levels[i], 10000 + parent);
  }
  doc += "</CategoryArray><CategoryCount>" + std::to_string(kCategoryCount) +
         "</CategoryCount><UpdateTime>2024-02-20T02:15:13.000Z</UpdateTime><CategoryVersion>118</CategoryVersion>"
         "<ReservePriceAllowed>true</ReservePriceAllowed><MinimumReservePrice>0.0</MinimumReservePrice>"
         "<ReduceReserveAllowed>false</ReduceReserveAllowed></GetCategoriesResponse>";
  return doc;
}

// -- raw SAX: libxml2 with empty handlers, parsed the way the kit parses ---------------------

void NoDocumentEvent(void*) {}
void NoStartElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                    const xmlChar**) {}
void NoEndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void NoCharacters(void*, const xmlChar*, int) {}

// A zeroed handler with the SAX2 magic set, so libxml2 delivers namespaced element events to
// startElementNs and endElementNs; every callback, CDATA included, does nothing, leaving only the
// parser's own work to time.
xmlSAXHandler EmptySaxHandler() {
  xmlSAXHandler h;
  std::memset(&h, 0, sizeof h);
  h.initialized = XML_SAX2_MAGIC;
  h.startDocument = NoDocumentEvent;
  h.endDocument = NoDocumentEvent;
  h.startElementNs = NoStartElement;
  h.endElementNs = NoEndElement;
  h.characters = NoCharacters;
  h.cdataBlock = NoCharacters;
  return h;
}

bool RawSaxParse(const std::string& bytes) {
  // Built once and copied into each new context's handler slot, replacing the handler the context
  // was created with.
  static const xmlSAXHandler handler = EmptySaxHandler();
  xmlParserCtxt* ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!ctxt) return false;
  // No network access, no error or warning output, CDATA delivered as text and entities
  // substituted.
  xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA |
                              XML_PARSE_NOENT);
  *ctxt->sax = handler;
  // userData points at the context itself; the empty callbacks never read it.
  ctxt->userData = ctxt;
  // A document counts only when parsing returns 0 and the context still marks it well-formed; the
  // context is freed on both outcomes.
  const bool ok = xmlParseDocument(ctxt) == 0 && ctxt->wellFormed;
  xmlFreeParserCtxt(ctxt);
  return ok;
}

void BM_RawSaxFindItemsAdvancedPage(benchmark::State& state, const std::string& (*pageOf)()) {
  const std::string& page = pageOf();
  // Sets up libxml2's global state before the first context is created.
  xmlInitParser();
  // One untimed parse first, so a page that is not well-formed is skipped instead of timing the
  // same early failure over and over.
  if (!RawSaxParse(page)) return state.SkipWithError("the page is not well-formed");
  for (auto _ : state) benchmark::DoNotOptimize(RawSaxParse(page));
  // Throughput is iterations times page size, so both captures compare per byte even though the
  // page with sellers is larger.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["bytes"] = static_cast<double>(page.size());
}
BENCHMARK_CAPTURE(BM_RawSaxFindItemsAdvancedPage, WithSellers, FindItemsAdvancedPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RawSaxFindItemsAdvancedPage, Genuine, GenuineFindItemsAdvancedPage)
    ->Unit(benchmark::kMicrosecond);

// -- the kit's reader ------------------------------------------------------------------------

void BM_ReadFindItemsAdvancedPage(benchmark::State& state, const std::string& (*pageOf)()) {
  const std::string& page = pageOf();
  TeBayF_FindItemsAdvancedResponse response;
  TXenoXml().XMLStreamToXWSDLObject(&response, page, nullptr);
  // Both page functions return references to function-local statics, so comparing addresses tells
  // which capture runs: true for the page with seller data.
  const bool sellers = &page == &FindItemsAdvancedPage();
  // The untimed first read must give 100 items, and the last item's sellerInfo must be present
  // exactly when the page carries seller data; for the genuine page it must stay null.
  if (response.searchResult()->item()->Count() != kPageItems ||
      response.searchResult()->item()->Get(kPageItems - 1)->sellerInfo()->IsNull() == sellers)
    return state.SkipWithError("the page did not read as 100 items with the seller data it holds");
  // The same response object is read into on every iteration.
  for (auto _ : state) {
    TXenoXml().XMLStreamToXWSDLObject(&response, page, nullptr);
    benchmark::DoNotOptimize(response.searchResult()->item()->Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
  state.counters["bytes"] = static_cast<double>(page.size());
}
BENCHMARK_CAPTURE(BM_ReadFindItemsAdvancedPage, WithSellers, FindItemsAdvancedPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadFindItemsAdvancedPage, Genuine, GenuineFindItemsAdvancedPage)->Unit(benchmark::kMicrosecond);

void BM_ReadGetCategories20k(benchmark::State& state) {
  // Built once per process, outside the timed loop, and kept for any later run of this benchmark.
  static const std::string doc = BuildGetCategoriesResponse();
  TeBayT_GetCategoriesResponse response;
  TXenoXml().XMLStreamToXWSDLObject(&response, doc, nullptr);
  // The untimed first read must keep all 20,000 Category elements before any timing starts.
  if (response.CategoryArray()->Category()->Count() != kCategoryCount)
    return state.SkipWithError("the category tree did not read whole");
  for (auto _ : state) {
    TXenoXml().XMLStreamToXWSDLObject(&response, doc, nullptr);
    benchmark::DoNotOptimize(response.CategoryArray()->Category()->Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
  state.counters["bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_ReadGetCategories20k)->Unit(benchmark::kMillisecond);

// -- the kit's writer ------------------------------------------------------------------------

void AddFilter(TeBayF_FindItemsAdvancedRequest& request, const char* name, std::initializer_list<const char*> values,
               const char* paramName = nullptr, const char* paramValue = nullptr) {
  // Each call appends a new itemFilter; every listed value becomes its own value element and the
  // param pair is set only when given, so LocatedIn gets three values and no param, MinPrice one
  // value plus Currency/EUR.
  TeBayF_ItemFilter* filter = request.itemFilter()->New();
  filter->_name()->SetValue(name);
  for (const char* value : values) filter->value()->New()->SetValue(value);
  if (paramName) filter->paramName()->SetValue(paramName);
  if (paramValue) filter->paramValue()->SetValue(paramValue);
}

// Everything the search mask can set, with the global seller exclusion list filled.
void FillSearchRequest(TeBayF_FindItemsAdvancedRequest& request) {
  request.paginationInput()->pageNumber()->SetValue(3);
  request.paginationInput()->entriesPerPage()->SetValue(100);
  request.buyerPostalCode()->SetValue("10115");
  request.sortOrder()->SetValue("EndTimeSoonest");
  request.keywords()->SetValue("(tolkien,tolkein,tolkin) -dvd \"herr der ringe\"");
  request.categoryId()->New()->SetValue("261186");
  AddFilter(request, "MinPrice", {"5.00"}, "Currency", "EUR");
  AddFilter(request, "MaxPrice", {"250.00"}, "Currency", "EUR");
  AddFilter(request, "ListingType", {"Auction", "AuctionWithBIN", "FixedPrice", "StoreInventory"});
  AddFilter(request, "Condition", {"1000", "1500", "3000"});
  AddFilter(request, "MinBids", {"1"});
  AddFilter(request, "MaxBids", {"20"});
  AddFilter(request, "EndTimeFrom", {"2024-03-01T08:05:09.000Z"});
  AddFilter(request, "EndTimeTo", {"2024-03-08T08:05:09.000Z"});
  AddFilter(request, "LocatedIn", {"DE", "AT", "CH"});
  AddFilter(request, "AvailableTo", {"DE"});
  AddFilter(request, "MaxDistance", {"50"});
  AddFilter(request, "MinQuantity", {"1"});
  AddFilter(request, "FreeShippingOnly", {"true"});
  AddFilter(request, "HideDuplicateItems", {"true"});
  // The names include & and <, which are markup characters in XML and cannot be written into the
  // request verbatim.
  AddFilter(request, "ExcludeSeller", {"billig-haendler", "dropship_24", "fake&co", "<spam>", "noname-store"});
  request.outputSelector()->New()->SetValue("SellerInfo");
  request.outputSelector()->New()->SetValue("StoreInfo");
  request.descriptionSearch()->SetValue(true);
}

void BM_WriteFindItemsAdvancedRequest(benchmark::State& state) {
  TeBaySession session;
  TeBayF_FindItemsAdvancedRequest request;
  FillSearchRequest(request);
  // Reused across iterations; the bytes reported below are the size of the last written request,
  // times the iteration count.
  std::string xml;
  for (auto _ : state) {
    TXenoXml().FindingXWSDLRequestObjectToXMLRequestStream(session, &request, "findItemsAdvanced", xml, nullptr);
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK(BM_WriteFindItemsAdvancedRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
