// Genuine eBay response documents (tests/fixtures/ebay, see SOURCES.md there) read into the
// response classes of their calls, the dump view of object trees, and ebaykit-dump end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "case_name.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_debug.h"
#include "ebaykit/xeno_dump.h"
#include "ebaykit/xeno_xml.h"
#include "genuine_files.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

// Captures the kit's diagnostic lines for the duration of a test.
struct DebugLines {
  // Every diagnostic line delivered while this object lives, in arrival order. The test compares
  // the whole list with its expected one, so any extra diagnostic fails it.
  std::vector<std::string> lines;
  // The sink that was installed before. XenoSetDebugSink hands it back when a new one is set, and
  // the destructor puts it back so later tests get their own sink again.
  TXenoDebugSink previous;
  DebugLines() {
    // The lambda captures this, so the object must stay in scope until the reading is done, and it
    // must not be copied.
    previous = XenoSetDebugSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~DebugLines() { XenoSetDebugSink(previous); }
};

// Reads the whole file as raw bytes, in binary mode so no line ending is translated. A file that
// cannot be opened records a non-fatal failure naming the path and yields an empty string, so the
// test goes on and fails on its later checks instead of stopping here.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Builds the call's response class by its registered name, as computed by XenoResponseClassName.
// An unknown name records a failure and returns an empty pointer, which every caller must check
// before use.
std::unique_ptr<TXWSDLClass> NewResponse(TXenoDumpFamily family, const std::string& call) {
  std::unique_ptr<TXWSDLClass> response(TXWSDLClass::CreateByName(XenoResponseClassName(family, call)));
  EXPECT_TRUE(response) << XenoResponseClassName(family, call);
  return response;
}

// Parses the bytes into a fresh response object and returns its dump lines. An unknown call gives
// an empty vector, which then fails any count or superset check.
std::vector<std::string> ReadAndDump(TXenoDumpFamily family, const std::string& call, const std::string& bytes) {
  std::unique_ptr<TXWSDLClass> response = NewResponse(family, call);
  if (!response) return {};
  // No result of the parse is looked at here, so a document that reads only partly is judged by
  // the lines it did produce.
  TXenoXml().XMLStreamToXWSDLObject(response.get(), bytes, nullptr);
  return XenoDumpLines(*response);
}

// ---------------------------------------------------------------------------------------------
// Genuine documents

struct GenuineDocument {
  // Fixture file name relative to kFixtures; it also becomes the instance's test name through
  // DocumentName.
  const char* File;
  // Together with Call, selects the response class through XenoResponseClassName.
  TXenoDumpFamily Family;
  const char* Call;
  // Values and attributes in the document, counted independently of the kit.
  size_t ValueCount;
  // Dump lines that must all be present, in any order. Nesting is shown by '.', array items by [n]
  // and attributes by '@', and the value follows '='.
  std::vector<std::string> Expected;
  // Element names the kit must report as undeclared, in the order of their diagnostics. Each name
  // becomes one expected "Xeno: XML TAG Invalid : name" line, and an empty list demands that no
  // diagnostic appear at all.
  std::vector<std::string> UndeclaredElements;
};

// Makes gtest print a failing parameter as its file name instead of the raw bytes of the struct.
void PrintTo(const GenuineDocument& doc, std::ostream* os) { *os << doc.File; }

// Short aliases that keep the table rows and the later case lists compact.
const TXenoDumpFamily F = TXenoDumpFamily::Finding;
const TXenoDumpFamily T = TXenoDumpFamily::Trading;

// ValueCount must equal the dump's line count exactly, so Expected is only a sample. For example,
// the Finding failure document lists all 9 of its 9 lines. In the GetItem row, nine undeclared
// elements must be reported in exactly that order.
const GenuineDocument kGenuineDocuments[] = {
    {"finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml", F, "findItemsAdvanced", 3733,
     {"ack=Success", "version=1.11.0", "timestamp=2011-11-12T07:58:16.265Z", "searchResult@count=100",
      "searchResult.item[0].itemId=270847050551",
      "searchResult.item[0].primaryCategory.categoryName=Fiction & Literature",
      "searchResult.item[0].sellingStatus.currentPrice=2.24",
      "searchResult.item[0].sellingStatus.currentPrice@currencyId=USD",
      "searchResult.item[0].sellingStatus.timeLeft=P0DT3H32M50S",
      "searchResult.item[0].listingInfo.endTime=2011-11-12T11:31:06.000Z",
      "searchResult.item[1].productId=115031", "searchResult.item[1].productId@type=ReferenceID",
      "searchResult.item[5].subtitle=CASSETTE TAPE 12-TAPE SET IN WOOD BOX",
      "searchResult.item[11].listingInfo.buyItNowPrice=55.0",
      "searchResult.item[11].listingInfo.buyItNowPrice@currencyId=USD",
      "searchResult.item[43].galleryPlusPictureURL[0]=http://galleryplus.ebayimg.com/ws/web/190598386352_1_0_1.jpg",
      "searchResult.item[96].secondaryCategory.categoryId=29223",
      "searchResult.item[99].itemId=170724249943", "paginationOutput.totalPages=52",
      "paginationOutput.totalEntries=5126",
      "itemSearchURL=http://www.ebay.com/sch/i.html?_nkw=tolkien&_ddo=1&_ipg=100&_pgn=1"},
     {}},
    {"finding-findItemsByKeywords-response-15items-no-default-ns.xml", F, "findItemsByKeywords", 563,
     {"ack=Success", "timestamp=2011-06-10T21:28:15.917Z", "searchResult@count=15",
      "searchResult.item[0].title=Guess by Marciano Heels Shoes - Sz 8.5",
      "searchResult.item[0].sellingStatus.currentPrice=9.99",
      "searchResult.item[0].sellingStatus.currentPrice@currencyId=USD", "searchResult.item[5].charityId=302",
      "searchResult.item[14].itemId=140559801613", "paginationOutput.entriesPerPage=15",
      "paginationOutput.totalEntries=854222"},
     {}},
    {"finding-findCompletedItems-response-2items-ended.xml", F, "findCompletedItems", 82,
     {"ack=Success", "searchResult@count=2", "searchResult.item[0].productId@type=ReferenceID",
      "searchResult.item[0].sellingStatus.currentPrice=25.0",
      "searchResult.item[0].sellingStatus.currentPrice@currencyId=USD",
      "searchResult.item[0].sellingStatus.sellingState=EndedWithSales",
      "searchResult.item[0].listingInfo.startTime=2011-12-08T17:02:40.000Z",
      "searchResult.item[1].itemId=220913028191", "paginationOutput.entriesPerPage=2",
      "paginationOutput.totalEntries=55"},
     {}},
    {"finding-findItemsByKeywords-failure-keywords-required.xml", F, "findItemsByKeywords", 9,
     {"ack=Failure", "errorMessage.error[0].errorId=2", "errorMessage.error[0].domain=Marketplace",
      "errorMessage.error[0].severity=Error", "errorMessage.error[0].category=Request",
      "errorMessage.error[0].message=Keywords value required.", "errorMessage.error[0].subdomain=Search",
      "version=1.13.0", "timestamp=2016-04-01T17:39:51.046Z"},
     {}},
    {"trading-GetCategories-response-ReturnAll-LevelLimit2-12categories-no-default-ns.xml", T, "GetCategories", 142,
     {"Ack=Success", "Version=725", "Timestamp=2011-06-10T22:06:56.297Z",
      "CategoryArray.Category[0].CategoryID=11116", "CategoryArray.Category[0].CategoryLevel=1",
      "CategoryArray.Category[0].CategoryName=Coins & Paper Money",
      "CategoryArray.Category[0].CategoryParentID[0]=11116", "CategoryArray.Category[1].CategoryID=39482",
      "CategoryArray.Category[1].CategoryParentID[0]=11116", "CategoryArray.Category[1].CategoryLevel=2",
      "CategoryArray.Category[11].CategoryID=169305", "CategoryArray.Category[11].LeafCategory=true",
      "CategoryCount=12", "UpdateTime=2011-05-03T02:15:13.000Z", "CategoryVersion=98",
      "MinimumReservePrice=0.0", "ReduceReserveAllowed=false"},
     {}},
    {"trading-GetItem-response-sandbox-item-sku.xml", T, "GetItem", 140,
     {"Ack=Success", "Version=869", "Item.ItemID=110142400319", "Item.SKU=TestSku501Tr",
      "Item.StartPrice=1.12", "Item.StartPrice@currencyID=USD",
      "Item.ListingDetails.StartTime=2014-05-02T13:07:23.000Z", "Item.Seller.UserID=testuser_sv02",
      "Item.SellingStatus.CurrentPrice@currencyID=USD", "Item.SellingStatus.QuantitySold=4",
      "Item.ShippingDetails.ShippingServiceOptions[0].ShippingServiceCost=1.15",
      "Item.PaymentAllowedSite[3]=US", "Item.ShippingPackageDetails.WeightMajor@unit=lbs",
      "Item.ShippingPackageDetails.WeightMinor@measurementSystem=English", "Item.HideFromSearch=false"},
     {"GiftIcon", "HitCounter", "LiveAuctionAuthorized", "MotorsDealer", "WeightMajor", "WeightMinor",
      "PhotoDisplay", "IntangibleItem", "PostCheckoutExperienceEnabled"}},
    {"trading-GeteBayOfficialTime-warning-2errors-errorparameters.xml", T, "GeteBayOfficialTime", 18,
     {"Ack=Warning", "Errors[0].ShortMessage=Unrecognized element <Item> in SOAP request.",
      "Errors[0].ErrorCode=21927", "Errors[0].SeverityCode=Warning", "Errors[0].ErrorParameters[0]@ParamID=0",
      "Errors[0].ErrorParameters[0].Value=Item", "Errors[1].ErrorParameters[0].Value=Hotdog",
      "Errors[1].ErrorClassification=RequestError", "Timestamp=2006-07-05T14:23:03.399Z"},
     {}},
    {"trading-GeteBayOfficialTime-failure-auth-token-invalid-931.xml", T, "GeteBayOfficialTime", 9,
     {"Ack=Failure", "Errors[0].ErrorCode=931", "Errors[0].ShortMessage=Auth token is invalid.",
      "Errors[0].LongMessage=Validation of the authentication token in API request failed.",
      "Errors[0].SeverityCode=Error", "Timestamp=2014-05-24T16:50:30.259Z"},
     {}},
    {"trading-EndItem-failure-1047.xml", T, "EndItem", 9,
     {"Ack=Failure", "Errors[0].ErrorCode=1047", "Errors[0].ShortMessage=The auction has been closed.",
      "Errors[0].ErrorClassification=RequestError", "Version=987", "Timestamp=2016-09-26T06:44:59.344Z"},
     {}},
    {"trading-VerifyAddItem-response-fees-amounts.xml", T, "VerifyAddItem", 77,
     {"Ack=Success", "ItemID=0", "Fees.Fee[0].Name=AuctionLengthFee", "Fees.Fee[0].Fee=0.0",
      "Fees.Fee[0].Fee@currencyID=USD", "Fees.Fee[10].Name=InsertionFee", "Fees.Fee[10].Fee=0.35",
      "Fees.Fee[23].Name=ProPackPlusBundleFee", "Timestamp=2006-02-12T03:14:34.910Z"},
     {}},
};

// Parameterised over kGenuineDocuments; it holds no state of its own.
class GenuineDocumentTest : public ::testing::TestWithParam<GenuineDocument> {};

TEST_P(GenuineDocumentTest, ReadsEveryValueIntoTheCallsResponseClass) {
  const GenuineDocument& doc = GetParam();
  // Installed before the read so that every diagnostic of the parse is captured.
  DebugLines debug;
  const std::vector<std::string> lines = ReadAndDump(doc.Family, doc.Call, ReadBytes(kFixtures + doc.File));
  EXPECT_THAT(lines, IsSupersetOf(doc.Expected));
  // The exact count catches values that the kit drops or invents beyond the sampled lines.
  EXPECT_EQ(lines.size(), doc.ValueCount);
  std::vector<std::string> expectedDebug;
  // For example, "GiftIcon" becomes "Xeno: XML TAG Invalid : GiftIcon".
  for (const std::string& name : doc.UndeclaredElements) expectedDebug.push_back("Xeno: XML TAG Invalid : " + name);
  // Compared as whole vectors, so both the order and the absence of any other diagnostic matter.
  EXPECT_EQ(debug.lines, expectedDebug);
}

// The fixture's file name without ".xml".
std::string DocumentName(const char* file) {
  // Cuts at the last ".xml" and lets CaseName make the rest a valid test name. A name without
  // ".xml" gets npos from rfind, and substr then keeps it whole.
  const std::string name = file;
  return CaseName(name.substr(0, name.rfind(".xml")));
}

// Each instance is named after its fixture, so a failure names the document. The file names must
// therefore stay distinct after CaseName.
INSTANTIATE_TEST_SUITE_P(Fixtures, GenuineDocumentTest, ::testing::ValuesIn(kGenuineDocuments),
                         [](const auto& info) { return DocumentName(info.param.File); });

// Checks the converted types rather than the dump text: the count as an integer, the price as a
// double, and the times as GMT date-time values.
TEST(GenuineDocuments, TypedValuesReadFromTheTolkienPage) {
  TeBayF_FindItemsAdvancedResponse page;
  TXenoXml().XMLStreamToXWSDLObject(
      &page, ReadBytes(kFixtures + "finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml"), nullptr);
  EXPECT_EQ(page.Xmlns, kFindingNamespace);
  EXPECT_EQ(page.searchResult()->count()->Value(), 100);
  // ASSERT, so that Get(0) below is never reached on an empty array.
  ASSERT_EQ(page.searchResult()->item()->Count(), 100);
  const TeBayF_SearchItem* first = page.searchResult()->item()->Get(0);
  EXPECT_DOUBLE_EQ(first->sellingStatus()->currentPrice()->Value(), 2.24);
  // The end time "…11:31:06.000Z" has no fraction, so it is compared with whole seconds. The
  // timestamp below passes 265 ms as a seventh argument.
  EXPECT_DOUBLE_EQ(first->listingInfo()->endTime()->AsGMTDateTime(),
                   platform::EncodeDateTime(2011, 11, 12, 11, 31, 6));
  EXPECT_DOUBLE_EQ(page.timestamp()->AsGMTDateTime(), platform::EncodeDateTime(2011, 11, 12, 7, 58, 16, 265));
  EXPECT_EQ(page.paginationOutput()->totalEntries()->Value(), 5126);
}

TEST(GenuineDocuments, CategoryTreeLinksChildrenToTheTopCategory) {
  TeBayT_GetCategoriesResponse tree;
  TXenoXml().XMLStreamToXWSDLObject(
      &tree,
      ReadBytes(kFixtures + "trading-GetCategories-response-ReturnAll-LevelLimit2-12categories-no-default-ns.xml"),
      nullptr);
  const TeBayT_CategoryType_Array* categories = tree.CategoryArray()->Category();
  // The array must hold as many entries as CategoryCount states (12). The ASSERT also guarantees
  // that Get(0) exists for the lines below.
  ASSERT_EQ(categories->Count(), tree.CategoryCount()->Value());
  const std::string top = categories->Get(0)->CategoryID()->Value();
  // eBay gives a level-1 category itself as its parent.
  EXPECT_EQ(categories->Get(0)->CategoryParentID()->Get(0)->Value(), top);
  // The first entry is recognised by pointer identity and skipped. Every other category must be at
  // level 2, with exactly one parent id equal to the first category's id.
  for (const TeBayT_CategoryType* category : *categories) {
    if (category == categories->Get(0)) continue;
    EXPECT_EQ(category->CategoryLevel()->Value(), 2);
    ASSERT_EQ(category->CategoryParentID()->Count(), 1);
    EXPECT_EQ(category->CategoryParentID()->Get(0)->Value(), top);
  }
  // The update time "2011-05-03T02:15:13.000Z" is checked as a decoded GMT value.
  EXPECT_DOUBLE_EQ(tree.UpdateTime()->AsGMTDateTime(), platform::EncodeDateTime(2011, 5, 3, 2, 15, 13));
}

// Two of the documents come without their default namespace: they must read exactly as they
// would with it.
struct NoNamespaceDocument {
  const char* File;
  TXenoDumpFamily Family;
  const char* Call;
  // Root element name as it is written in the fixture; it is used to find the tag to rewrite.
  const char* Root;
  // Namespace URI inserted as the xmlns attribute of the root.
  const char* Namespace;
};

// Prints only the file name when a parameter appears in a failure message.
void PrintTo(const NoNamespaceDocument& doc, std::ostream* os) { *os << doc.File; }

class NoNamespaceDocumentTest : public ::testing::TestWithParam<NoNamespaceDocument> {};

TEST_P(NoNamespaceDocumentTest, ReadsTheSameAsWithTheNamespace) {
  const NoNamespaceDocument& doc = GetParam();
  const std::string bare = ReadBytes(kFixtures + doc.File);
  // The root tag is expected to be spelled with a space before '>', for example
  // "<GetCategoriesResponse >". Any other spelling fails the ASSERT below.
  const std::string bareRoot = "<" + std::string(doc.Root) + " >";
  const size_t at = bare.find(bareRoot);
  ASSERT_NE(at, std::string::npos);
  std::string withNamespace = bare;
  // Replaces only the first occurrence, giving the same document with xmlns on its root.
  withNamespace.replace(at, bareRoot.size(), "<" + std::string(doc.Root) + " xmlns=\"" + doc.Namespace + "\">");

  const std::vector<std::string> bareLines = ReadAndDump(doc.Family, doc.Call, bare);
  // More than 100 lines (563 and 142 for the two fixtures) rules out both readings being empty or
  // equally cut short, which would let the equality pass trivially.
  EXPECT_GT(bareLines.size(), 100u);
  EXPECT_EQ(bareLines, ReadAndDump(doc.Family, doc.Call, withNamespace));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, NoNamespaceDocumentTest,
    ::testing::Values(NoNamespaceDocument{"finding-findItemsByKeywords-response-15items-no-default-ns.xml", F,
                                          "findItemsByKeywords", "findItemsByKeywordsResponse", kFindingNamespace},
                      NoNamespaceDocument{
                          "trading-GetCategories-response-ReturnAll-LevelLimit2-12categories-no-default-ns.xml", T,
                          "GetCategories", "GetCategoriesResponse", kTradingNamespace}),
    [](const auto& info) { return DocumentName(info.param.File); });

// ---------------------------------------------------------------------------------------------
// The dump view

TEST(XenoDump, EscapesBackslashAndLineBreaksAndTabs) {
  struct Case {
    const char* Text;
    const char* Escaped;
  };
  // A backslash doubles, CR, LF and tab become \r, \n and \t, and every other byte passes through
  // unchanged, including multi-byte UTF-8. Because the backslash itself is escaped, the text
  // backslash-n dumps as "\\n" while a real newline dumps as "\n", so the two stay distinct.
  const Case cases[] = {
      {"plain text", "plain text"}, {"", ""},           {"a\\b", "a\\\\b"},     {"one\ntwo", "one\\ntwo"},
      {"cr\r", "cr\\r"},            {"\ttab", "\\ttab"}, {"\\n", "\\\\n"},       {"\r\n\t\\", "\\r\\n\\t\\\\"},
      {"Ä=€ ok", "Ä=€ ok"},
  };
  // The input text is streamed as context when a case fails.
  for (const Case& c : cases) EXPECT_EQ(XenoDumpEscape(c.Text), c.Escaped) << c.Text;
}

TEST(XenoDump, NumbersArrayItemsInOrder) {
  TeBayF_FindItemsAdvancedResponse page;
  // New() appends an item to the array and returns it for filling.
  TeBayF_SearchItem* first = page.searchResult()->item()->New();
  first->itemId()->SetValue("1");
  first->paymentMethod()->New()->SetValue("CashOnPickup");
  first->paymentMethod()->New()->SetValue("PayPal");
  page.searchResult()->item()->New();  // an item with nothing set shows nowhere
  TeBayF_SearchItem* third = page.searchResult()->item()->New();
  third->itemId()->SetValue("3");
  third->galleryPlusPictureURL()->New()->SetValue("http://p/1.jpg");
  // The indexes are array positions, so the empty second item leaves a gap: the third item appears
  // as [2], not as [1].
  EXPECT_THAT(XenoDumpLines(page), ElementsAre("searchResult.item[0].itemId=1",
                                               "searchResult.item[0].paymentMethod[0]=CashOnPickup",
                                               "searchResult.item[0].paymentMethod[1]=PayPal",
                                               "searchResult.item[2].itemId=3",
                                               "searchResult.item[2].galleryPlusPictureURL[0]=http://p/1.jpg"));
}

TEST(XenoDump, ShowsAttributesOfElementsWhoseOtherContentIsNull) {
  TeBayF_FindItemsAdvancedResponse page;
  // Zero is a set value, so "searchResult@count=0" is dumped rather than skipped.
  page.searchResult()->count()->SetValue(0);
  TeBayF_SearchItem* item = page.searchResult()->item()->New();
  item->sellingStatus()->currentPrice()->currencyId()->SetValue("EUR");  // the amount itself is null
  item->sellingStatus()->convertedCurrentPrice()->SetValue(12.5);
  item->sellingStatus()->convertedCurrentPrice()->currencyId()->SetValue("EUR");
  // Attributes come after their element's own content: the value line of convertedCurrentPrice
  // precedes its currencyId line, and searchResult@count follows all the item lines.
  EXPECT_THAT(XenoDumpLines(page), ElementsAre("searchResult.item[0].sellingStatus.currentPrice@currencyId=EUR",
                                               "searchResult.item[0].sellingStatus.convertedCurrentPrice=12.5",
                                               "searchResult.item[0].sellingStatus.convertedCurrentPrice@currencyId=EUR",
                                               "searchResult@count=0"));

  TeBayT_GeteBayOfficialTimeResponse time;
  // A single attribute deep inside new array items is enough for both enclosing items to appear,
  // each at index 0.
  time.Errors()->New()->ErrorParameters()->New()->ParamID()->SetValue("0");
  EXPECT_THAT(XenoDumpLines(time), ElementsAre("Errors[0].ErrorParameters[0]@ParamID=0"));
}

TEST(XenoDump, UsesXmlNamesEscapesValuesAndKeepsEmptyValues) {
  TeBayF_FindItemsAdvancedRequest request;
  TeBayF_ItemFilter* filter = request.itemFilter()->New();
  // The member _name() is dumped under its XML name "name", as the expected lines show.
  filter->_name()->SetValue("Seller");
  filter->value()->New()->SetValue("a\\b");
  // Three spaces set as a W3C string dump as "keywords=" with nothing after '='.
  request.keywords()->SetW3CStringValue("   ");  // empty but not null
  TeBayF_FindItemsAdvancedResponse page;
  // The root is named <r>, yet its children still fill the page object. The literal tab and the
  // &#10; reference arrive as real tab and newline characters, and the dump escapes them as \t and
  // \n.
  TXenoXml().XMLStreamToXWSDLObject(&page, "<r><searchResult><item><title>Tab\there&#10;next</title></item>"
                                           "</searchResult></r>", nullptr);
  // The keywords line comes first although keywords was set last, so the dump order is not the
  // order in which values were set.
  EXPECT_THAT(XenoDumpLines(request), ElementsAre("keywords=", "itemFilter[0].name=Seller",
                                                  "itemFilter[0].value[0]=a\\\\b"));
  EXPECT_THAT(XenoDumpLines(page), ElementsAre("searchResult.item[0].title=Tab\\there\\nnext"));
}

TEST(XenoDump, NamesTheResponseClassAsTheComponentsDo) {
  struct Case {
    TXenoDumpFamily Family;
    const char* Call;
    const char* ClassName;
  };
  // Finding call names get their first letter raised (findItemsAdvanced gives
  // TeBayF_FindItemsAdvancedResponse), while Trading names are used as given with the TeBayT_
  // prefix.
  const Case cases[] = {
      {F, "findItemsAdvanced", "TeBayF_FindItemsAdvancedResponse"},
      {F, "findItemsByKeywords", "TeBayF_FindItemsByKeywordsResponse"},
      {F, "getHistograms", "TeBayF_GetHistogramsResponse"},
      {T, "GetCategories", "TeBayT_GetCategoriesResponse"},
      {T, "GeteBayOfficialTime", "TeBayT_GeteBayOfficialTimeResponse"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XenoResponseClassName(c.Family, c.Call), c.ClassName);
    // The class must also be registered, so that NewResponse can build it by name.
    EXPECT_NE(TXWSDLClass::FindClass(c.ClassName), nullptr) << c.ClassName;
  }
}

// ---------------------------------------------------------------------------------------------
// ebaykit-dump end to end

struct DumpRun {
  // Stays -1 when the shell could not be started or the program did not exit normally, for example
  // when it was killed by a signal.
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen). For example, can't becomes 'can'\''t', so the shell passes every argument through
// literally.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program through the shell, with stdout and stderr redirected to separate temporary
// files that are read and then deleted.
DumpRun RunDump(const std::vector<std::string>& args) {
  // The counter, together with the process id, keeps the file names of successive runs and of
  // parallel test processes apart.
  static int run = 0;
  const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                     ("ebaykit-dump-test-" + std::to_string(::getpid()) + "-" + std::to_string(++run));
  const std::string outFile = base.string() + ".out";
  const std::string errFile = base.string() + ".err";
  std::string command = ShellQuoted(kDumpBinary);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted(outFile) + " 2>" + ShellQuoted(errFile);
  const int status = std::system(command.c_str());
  DumpRun result;
  // system returns -1 when no shell could run, and WIFEXITED is false after a signal; in both
  // cases ExitCode keeps its -1.
  if (status != -1 && WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  // If the shell never created the file, ReadBytes records a failure and the text is empty.
  result.Out = ReadBytes(outFile);
  result.Err = ReadBytes(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return result;
}

// Ends every line, including the last, with '\n', the form in which the program prints them. An
// empty list gives empty text.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(EbaykitDumpTool, PrintsTheLinesOfTheReadResponse) {
  const std::string file = kFixtures + "finding-findItemsAdvanced-response-v1.11.0-100items-tolkien.xml";
  const DumpRun run = RunDump({"finding", "findItemsAdvanced", file});
  EXPECT_EQ(run.ExitCode, 0);
  // The whole output must equal the in-process dump, so the program and ReadAndDump must read the
  // document line for line alike.
  EXPECT_EQ(run.Out, JoinedLines(ReadAndDump(F, "findItemsAdvanced", ReadBytes(file))));
  // The leading '\n' shows that the line stands whole on its own line after an earlier one.
  EXPECT_THAT(run.Out, HasSubstr("\nsearchResult.item[0].sellingStatus.currentPrice@currencyId=USD\n"));
  EXPECT_THAT(run.Err, IsEmpty());
}

TEST(EbaykitDumpTool, KeepsDiagnosticsOfUndeclaredElementsOnStandardError) {
  const DumpRun run = RunDump({"trading", "GetItem", kFixtures + "trading-GetItem-response-sandbox-item-sku.xml"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_THAT(run.Err, HasSubstr("Xeno: XML TAG Invalid : GiftIcon\n"));
  EXPECT_THAT(run.Err, HasSubstr("Xeno: XML TAG Invalid : PostCheckoutExperienceEnabled\n"));
  // Diagnostics must go to stderr only, so that stdout stays a pure list of dump lines.
  EXPECT_THAT(run.Out, Not(HasSubstr("Xeno")));
  EXPECT_THAT(run.Out, HasSubstr("\nItem.SKU=TestSku501Tr\n"));
}

TEST(EbaykitDumpTool, WritesTheResponseBackAsXmlThatReadsTheSame) {
  const std::string file = kFixtures + "trading-GeteBayOfficialTime-warning-2errors-errorparameters.xml";
  const DumpRun run = RunDump({"--xml", "trading", "GeteBayOfficialTime", file});
  EXPECT_EQ(run.ExitCode, 0);
  // The output begins with the XML declaration followed directly by the bare root element, with no
  // namespace attribute.
  EXPECT_THAT(run.Out, ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                             "<GeteBayOfficialTimeResponse>"));
  // ParamID is written back as an attribute, and Value as a child element.
  EXPECT_THAT(run.Out, HasSubstr("<ErrorParameters ParamID=\"0\"><Value>Item</Value></ErrorParameters>"));
  // Text containing angle brackets is written with entity escapes.
  EXPECT_THAT(run.Out, HasSubstr("&lt;Hotdog&gt;"));
  // Reading the written XML gives the same dump as the fixture, so the round trip loses nothing
  // that the dump shows.
  EXPECT_EQ(ReadAndDump(T, "GeteBayOfficialTime", run.Out), ReadAndDump(T, "GeteBayOfficialTime", ReadBytes(file)));
}

TEST(EbaykitDumpTool, ReadingFailuresExitWithTwoAndTheKitsMessage) {
  const std::filesystem::path broken = std::filesystem::temp_directory_path() /
                                       ("ebaykit-dump-broken-" + std::to_string(::getpid()) + ".xml");
  // The root is never closed, so the parser must fail.
  std::ofstream(broken) << "<findItemsAdvancedResponse><ack>Success</ack>";
  const DumpRun malformed = RunDump({"finding", "findItemsAdvanced", broken.string()});
  std::filesystem::remove(broken);
  EXPECT_EQ(malformed.ExitCode, 2);
  // Stderr must hold exactly the kit's message and nothing else, and stdout must stay empty.
  EXPECT_EQ(malformed.Err, "XMLStreamToXWSDLObject : SAX Parsing Exception\n");
  EXPECT_THAT(malformed.Out, IsEmpty());

  const DumpRun missing = RunDump({"trading", "GetCategories", kFixtures + "no-such-file.xml"});
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_THAT(missing.Err, HasSubstr("Cannot open file"));
  EXPECT_THAT(missing.Out, IsEmpty());
}

TEST(EbaykitDumpTool, BadUsageAndUnknownCallsExitWithSixtyFour) {
  const std::string file = kFixtures + "trading-EndItem-failure-1047.xml";
  // Wrong argument counts, an unknown family, an unknown option, a misspelt call, a Trading name
  // with the wrong case and an empty call must each print the usage text and exit with 64.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"trading", "EndItem"},
      {"trading", "EndItem", file, "extra"},
      {"shopping", "EndItem", file},
      {"--verbose", "trading", "EndItem", file},
      {"trading", "EndItemz", file},
      {"trading", "endItem", file},  // Trading call names keep their case
      {"finding", "", file},
  };
  for (const std::vector<std::string>& args : cases) {
    const DumpRun run = RunDump(args);
    // The arguments are printed with each failure so it is clear which case failed.
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.ExitCode, 64) << shown;
    EXPECT_THAT(run.Err, HasSubstr("usage: ebaykit-dump")) << shown;
    EXPECT_THAT(run.Out, IsEmpty()) << shown;
  }
  // Here only the message is checked: it must name the class that the unknown Finding call maps
  // to, with its first letter raised.
  const DumpRun unknownCall = RunDump({"finding", "findItemsEverywhere", file});
  EXPECT_THAT(unknownCall.Err, HasSubstr("TeBayF_FindItemsEverywhereResponse"));
}

}  // namespace
