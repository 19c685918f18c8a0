/*
 * Tests the XML writer: generated objects are turned into XML by TXenoXml and the SaveTo methods,
 * and the tests check element order, escaping, namespaces, credentials taken from a TeBaySession,
 * encodings and byte order marks. FindingRequest wraps the Finding request writer with a default
 * session. One parameterised suite lists documents the writer must refuse, from bad root names and
 * characters XML does not admit to malformed UTF-8 and unsupported encodings, and requires that a
 * refusal leaves the output empty. Another writes in every accepted encoding and reads the result
 * back through the kit's own reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "ebaykit/ebay_session.h"
#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_xml.h"

namespace {

// The declaration the writer puts in front of each UTF-8 document here, standalone included.
const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Uses a default session with no credentials set; the call name becomes the root name with Request
// appended, as the first test shows.
std::string FindingRequest(const TXWSDLClass& obj, const std::string& call) {
  TeBaySession session;
  std::string xml;
  TXenoXml().FindingXWSDLRequestObjectToXMLRequestStream(session, &obj, call, xml, nullptr);
  return xml;
}

TEST(XmlWriter, EmptyRequestIsOnlyItsRoot) {
  TeBayF_FindItemsAdvancedRequest req;
  // Nothing set: the root is written self-closed, carrying only the Finding namespace.
  EXPECT_EQ(FindingRequest(req, "findItemsAdvanced"),
            kDecl + R"(<findItemsAdvancedRequest xmlns="http://www.ebay.com/marketplace/search/v1/services"/>)");
}

TEST(XmlWriter, ElementsInDeclarationOrderWithAttributesAndArrays) {
  TeBayF_FindItemsAdvancedRequest req;
  // Set in an order different from the declaration on purpose.
  req.domainFilter()->New()->domainName()->New()->SetW3CStringValue("Books");
  req.descriptionSearch()->SetW3CStringValue("true");
  for (const char* s : {"SellerInfo", "StoreInfo", "GalleryInfo"}) req.outputSelector()->New()->SetW3CStringValue(s);
  auto* aspect = req.aspectFilter()->New();
  aspect->aspectName()->SetW3CStringValue("Farbe");
  aspect->aspectValueName()->New()->SetW3CStringValue("Rot");
  auto* filter = req.itemFilter()->New();
  filter->_name()->SetW3CStringValue("MaxPrice");
  filter->value()->New()->SetW3CStringValue("25.0");
  filter->paramName()->SetW3CStringValue("Currency");
  filter->paramValue()->SetW3CStringValue("EUR");
  req.categoryId()->New()->SetW3CStringValue("267");
  req.keywords()->SetW3CStringValue("tolkien & <hobbit>");
  req.sortOrder()->SetW3CStringValue("EndTimeSoonest");
  req.affiliate()->trackingId()->SetW3CStringValue("T1");
  req.buyerPostalCode()->SetW3CStringValue("10115");
  req.paginationInput()->entriesPerPage()->SetW3CStringValue("100");
  req.paginationInput()->pageNumber()->SetW3CStringValue("1");
  EXPECT_EQ(FindingRequest(req, "findItemsAdvanced"),
            kDecl +
                R"(<findItemsAdvancedRequest xmlns="http://www.ebay.com/marketplace/search/v1/services">)"
                "<paginationInput><pageNumber>1</pageNumber><entriesPerPage>100</entriesPerPage></paginationInput>"
                "<buyerPostalCode>10115</buyerPostalCode><affiliate><trackingId>T1</trackingId></affiliate>"
                "<sortOrder>EndTimeSoonest</sortOrder><keywords>tolkien &amp; &lt;hobbit&gt;</keywords>"
                "<categoryId>267</categoryId>"
                "<itemFilter><paramName>Currency</paramName><paramValue>EUR</paramValue><name>MaxPrice</name>"
                "<value>25.0</value></itemFilter>"
                "<aspectFilter><aspectName>Farbe</aspectName><aspectValueName>Rot</aspectValueName></aspectFilter>"
                "<outputSelector>SellerInfo</outputSelector><outputSelector>StoreInfo</outputSelector>"
                "<outputSelector>GalleryInfo</outputSelector><descriptionSearch>true</descriptionSearch>"
                "<domainFilter><domainName>Books</domainName></domainFilter></findItemsAdvancedRequest>");
}

TEST(XmlWriter, AttributeOnlyValuesAreLeftOut) {
  TeBayF_SellingStatus status;
  // currentPrice gets an attribute but no value, so it is left out whole; convertedCurrentPrice
  // has a value and keeps its attribute.
  status.currentPrice()->currencyId()->SetW3CStringValue("EUR");
  status.convertedCurrentPrice()->SetW3CStringValue("12.5");
  status.convertedCurrentPrice()->currencyId()->SetW3CStringValue("EUR");
  std::string xml;
  TXenoXml().XWSDLObjectToXMLStream(&status, xml, "sellingStatus", "", "UTF-8", false);
  EXPECT_EQ(xml, kDecl + R"(<sellingStatus><convertedCurrentPrice currencyId="EUR">12.5</convertedCurrentPrice></sellingStatus>)");
}

struct CredentialsCase {
  const char* name;
  // Each text goes into the matching session setter before the request is written.
  const char* token;
  const char* oauth;
  const char* user;
  const char* password;
  // The credential block expected right after the root start tag; empty means no block at all.
  const char* expected;
};
void PrintTo(const CredentialsCase& c, std::ostream* os) { *os << c.name; }


struct TradingCredentials : ::testing::TestWithParam<CredentialsCase> {};

TEST_P(TradingCredentials, CredentialsFollowTheSession) {
  const CredentialsCase& c = GetParam();
  TeBaySession session;
  // Every setter is called in every case, so a blank text is set explicitly rather than left at
  // the default.
  session.SetToken(c.token);
  session.SetOAuth(c.oauth);
  session.SetAdminUsername(c.user);
  session.SetAdminPassword(c.password);
  TeBayT_GetCategoriesRequest req;
  req.DetailLevel()->New()->SetW3CStringValue("ReturnAll");
  req.CategorySiteID()->SetW3CStringValue("77");
  std::string xml;
  // The Trading root carries its own namespace, and the credentials come before every field of the
  // request.
  TXenoXml().TradingXWSDLRequestObjectToXMLRequestStream(session, &req, "GetCategories", xml, nullptr);
  EXPECT_EQ(xml, kDecl + R"(<GetCategoriesRequest xmlns="urn:ebay:apis:eBLBaseComponents">)" + c.expected +
                     "<DetailLevel>ReturnAll</DetailLevel><CategorySiteID>77</CategorySiteID></GetCategoriesRequest>");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TradingCredentials,
    ::testing::Values(
        CredentialsCase{"Token", "TOKEN", "", "", "",
                        "<RequesterCredentials><eBayAuthToken>TOKEN</eBayAuthToken></RequesterCredentials>"},
        CredentialsCase{"OAuthTravelsInAHeader", "TOKEN", "v^1.1#oauth", "", "", ""},
        CredentialsCase{"UserAndPassword", "TOKEN", "", "admin", "secret",
                        "<RequesterCredentials><Username>admin</Username><Password>secret</Password>"
                        "</RequesterCredentials>"},
        CredentialsCase{"NothingToSend", "", "  ", "", " ", "<RequesterCredentials/>"},
        // Credentials are plain texts: markup characters in them go out escaped, as stored.
        CredentialsCase{"TokenWithAmpersand", "tok&en", "", "", "",
                        "<RequesterCredentials><eBayAuthToken>tok&amp;en</eBayAuthToken></RequesterCredentials>"},
        CredentialsCase{"TokenLookingLikeAnEntity", "a&amp;b", "", "", "",
                        "<RequesterCredentials><eBayAuthToken>a&amp;amp;b</eBayAuthToken></RequesterCredentials>"},
        CredentialsCase{"TokenLookingLikeACharacterReference", "p&#65;q", "", "", "",
                        "<RequesterCredentials><eBayAuthToken>p&amp;#65;q</eBayAuthToken></RequesterCredentials>"},
        CredentialsCase{"UserAndPasswordWithMarkup", "", "", "R&D <admin>", "a&b<c>",
                        "<RequesterCredentials><Username>R&amp;D &lt;admin&gt;</Username>"
                        "<Password>a&amp;b&lt;c&gt;</Password></RequesterCredentials>"}),
    [](const ::testing::TestParamInfo<CredentialsCase>& info) { return std::string(info.param.name); });

TEST(XmlWriter, NamespaceDeclaredOnlyWhereItChanges) {
  TeBayF_FindItemsAdvancedRequest req;
  // Only affiliate gets a different namespace.
  req.affiliate()->Xmlns = "urn:other";
  req.affiliate()->trackingId()->SetW3CStringValue("T1");
  req.keywords()->SetW3CStringValue("k");
  const std::string xml = FindingRequest(req, "findItemsAdvanced");
  EXPECT_NE(xml.find(R"(<affiliate xmlns="urn:other"><trackingId>T1</trackingId></affiliate>)"), std::string::npos) << xml;
  // keywords inherits the root's namespace, so it is written without an xmlns attribute.
  EXPECT_NE(xml.find("<keywords>k</keywords>"), std::string::npos) << xml;
}

TEST(XmlWriter, ValueAsMarkupIsInsertedAsItStands) {
  TeBayF_FindItemsAdvancedRequest req;
  req.keywords()->SetW3CStringValue("<b>bold</b>");
  // With ValueIsXML the text goes into the document as markup, not escaped.
  req.keywords()->ValueIsXML = true;
  EXPECT_NE(FindingRequest(req, "findItemsAdvanced").find("<keywords><b>bold</b></keywords>"), std::string::npos);
  req.keywords()->SetW3CStringValue("<b>broken");
  // Markup that is not well-formed is refused with the writing error instead of yielding a broken
  // document.
  EXPECT_THROW(FindingRequest(req, "findItemsAdvanced"), EXenoXmlError);
}

TEST(XmlWriter, WideStringWithAndWithoutByteOrderMark) {
  TeBayF_Category category;
  category.categoryName()->SetW3CStringValue("Bücher");
  // An empty root name falls back to the class name; with both flags true the string starts with a
  // byte order mark followed by a declaration naming UTF-16.
  const std::u16string withBom = category.ToUnicodeString("", true, true);
  ASSERT_FALSE(withBom.empty());
  EXPECT_EQ(withBom[0], u'\xFEFF');
  EXPECT_EQ(withBom.substr(1), u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"
                               u"<TeBayF_Category><categoryName>Bücher</categoryName></TeBayF_Category>");
  // With both flags false there is neither byte order mark nor declaration.
  EXPECT_EQ(category.ToUnicodeString("c", false, false), u"<c><categoryName>Bücher</categoryName></c>");
}

TEST(XmlWriter, Utf16StreamHasLittleEndianBytes) {
  TeBayF_Category category;
  category.categoryId()->SetW3CStringValue("1");
  std::string bytes;
  TXenoXml().XWSDLObjectToXMLStream(&category, bytes, "c", "", "UTF-16", true);
  ASSERT_GE(bytes.size(), 4u);
  // Byte order mark FF FE, then '<' followed by a zero byte: plain UTF-16 is written
  // little-endian.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
}

// -- documents the writer must refuse ---------------------------------------------------------

struct UnwritableCase {
  const char* name;
  // Sets whatever text the case wants to be refused; NoFill sets nothing.
  std::function<void(TeBayF_Category&)> fill;
  // Passed to SaveToStream as the root element name.
  std::string rootNode;
  std::string encoding;
};
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }


struct UnwritableDocuments : ::testing::TestWithParam<UnwritableCase> {};

void SetName(TeBayF_Category& c, std::string text) { c.categoryName()->SetW3CStringValue(text); }

// Whatever cannot be read back is refused with the writing error, and nothing reaches the stream.
TEST_P(UnwritableDocuments, RaiseTheWritingErrorAndWriteNothing) {
  const UnwritableCase& c = GetParam();
  TeBayF_Category category;
  category.categoryId()->SetW3CStringValue("1");
  // categoryId is already set, so the fill adds to a document that would be writable on its own.
  c.fill(category);
  std::ostringstream stream;
  try {
    // The document is checked before any byte is written, so the stream stays empty on failure.
    category.SaveToStream(stream, c.rootNode, c.encoding);
    FAIL() << "written: " << stream.str();
  } catch (const EXenoXmlError& e) {
    // Root name, text and encoding failures all share this one message.
    EXPECT_STREQ(e.what(), "XWSDLObjectToXMLDocument : SAX Parsing Exception");
  }
  EXPECT_EQ(stream.str(), "");
}

auto NoFill = [](TeBayF_Category&) {};

// Four groups: root names that are not element names, characters XML does not admit, byte
// sequences that are not valid UTF-8, and encoding names the writer refuses or that would break
// the declaration; the UTF-16 and Latin-1 control character cases show the character check does
// not depend on the target encoding.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableDocuments,
    ::testing::Values(
        UnwritableCase{"RootNameWithBlankAndBracket", NoFill, "bad name<", "UTF-8"},
        UnwritableCase{"RootNameStartingWithDigit", NoFill, "1st", "UTF-8"},
        UnwritableCase{"RootNameWithUndeclaredPrefix", NoFill, "ns:root", "UTF-8"},
        UnwritableCase{"RootNameWithControlCharacter", NoFill, "ro\x01ot", "UTF-8"},
        UnwritableCase{"ControlCharacterInValue", [](TeBayF_Category& c) { SetName(c, "B\x01" "cher"); }, "c", "UTF-8"},
        UnwritableCase{"EscapeCharacterInValue", [](TeBayF_Category& c) { SetName(c, "x\x1B[0m"); }, "c", "UTF-8"},
        UnwritableCase{"NulInsideValue", [](TeBayF_Category& c) { SetName(c, std::string("ab\0cd", 5)); }, "c",
                       "UTF-8"},
        UnwritableCase{"NonCharacterFFFE", [](TeBayF_Category& c) { SetName(c, "a\xEF\xBF\xBE"); }, "c", "UTF-8"},
        UnwritableCase{"NonCharacterFFFF", [](TeBayF_Category& c) { SetName(c, "a\xEF\xBF\xBF"); }, "c", "UTF-8"},
        UnwritableCase{"Latin1ByteInsteadOfUtf8", [](TeBayF_Category& c) { SetName(c, "B\xFC" "cher"); }, "c",
                       "UTF-8"},
        UnwritableCase{"TruncatedUtf8Sequence", [](TeBayF_Category& c) { SetName(c, "Euro \xE2\x82"); }, "c",
                       "UTF-8"},
        UnwritableCase{"OverlongUtf8Slash", [](TeBayF_Category& c) { SetName(c, "a\xC0\xAF"); }, "c", "UTF-8"},
        UnwritableCase{"Utf8EncodedSurrogate", [](TeBayF_Category& c) { SetName(c, "a\xED\xA0\x80"); }, "c",
                       "UTF-8"},
        UnwritableCase{"ControlCharacterInLatin1Document", [](TeBayF_Category& c) { SetName(c, "a\x02" "b"); }, "c",
                       "ISO-8859-1"},
        UnwritableCase{"ControlCharacterInUtf16Document", [](TeBayF_Category& c) { SetName(c, "a\x02" "b"); }, "c",
                       "UTF-16"},
        UnwritableCase{"EncodingNameBreakingTheDeclaration", NoFill, "c", "UTF-8\" x=\""},
        UnwritableCase{"UnknownEncoding", NoFill, "c", "no-such-encoding"},
        UnwritableCase{"Utf32", NoFill, "c", "UTF-32"},
        UnwritableCase{"Utf32LittleEndian", NoFill, "c", "UTF-32LE"},
        UnwritableCase{"Ucs2", NoFill, "c", "UCS-2"},
        UnwritableCase{"Ucs4", NoFill, "c", "UCS-4"},
        UnwritableCase{"Ebcdic", NoFill, "c", "IBM037"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

TEST(XmlWriter, AttributeAndNamespaceTextsAreCheckedLikeValues) {
  TeBayF_SellingStatus status;
  status.currentPrice()->SetW3CStringValue("12.5");
  status.currentPrice()->currencyId()->SetW3CStringValue("E\x07UR");
  // Pre-filled so the check shows that a refused write leaves the target string as it was.
  std::string xml = "untouched";
  EXPECT_THROW(TXenoXml().XWSDLObjectToXMLStream(&status, xml, "s", "", "UTF-8", false), EXenoXmlError);
  EXPECT_EQ(xml, "untouched");

  status.currentPrice()->currencyId()->SetW3CStringValue("EUR");
  // A namespace text is checked for control characters just like an attribute value.
  status.currentPrice()->Xmlns = "urn:\x01";
  EXPECT_THROW(TXenoXml().XWSDLObjectToXMLStream(&status, xml, "s", "", "UTF-8", false), EXenoXmlError);
}

TEST(XmlWriter, CredentialsWithControlCharactersAreRefused) {
  TeBaySession session;
  session.SetToken("tok\x03" "en");
  TeBayT_GetCategoriesRequest req;
  std::string xml;
  // The session's token goes through the same character check as object values, and nothing is
  // written.
  EXPECT_THROW(TXenoXml().TradingXWSDLRequestObjectToXMLRequestStream(session, &req, "GetCategories", xml, nullptr),
               EXenoXmlError);
  EXPECT_EQ(xml, "");
}

TEST(XmlWriter, RequestNameMustMakeAnElementName) {
  TeBaySession session;
  TeBayF_FindItemsAdvancedRequest req;
  std::string xml;
  // The space makes the derived root name invalid, so writing is refused before anything is
  // output.
  EXPECT_THROW(TXenoXml().FindingXWSDLRequestObjectToXMLRequestStream(session, &req, "find Items", xml, nullptr),
               EXenoXmlError);
  EXPECT_EQ(xml, "");
}

// Texts at the edges of what XML admits are written and come back as they were.
TEST(XmlWriter, AdmittedCharactersReadBackUnchanged) {
  // Exact equality for the carriage return means the writer must write it so that line-end
  // normalisation on reading keeps it; the ]]> sequence may not appear literally in XML text
  // either.
  const std::string texts[] = {
      "tab\there",       "line\nbreak",    "carriage\r\nreturn", "\xEF\xBF\xBD replacement",
      "astral \xF0\x9F\x98\x80", "delete \x7F char", "private \xEE\x80\x80 use", "quote \" and ' and ]]>",
  };
  for (const std::string& text : texts) {
    TeBayF_Category category, back;
    category.categoryName()->SetW3CStringValue(text);
    std::ostringstream stream;
    category.SaveToStream(stream);
    std::istringstream in(stream.str());
    back.LoadFromStream(in);
    EXPECT_EQ(back.categoryName()->Value(), text) << stream.str();
  }
}

// -- encodings ---------------------------------------------------------------------------------

struct EncodingCase {
  // Used only as the printed and generated test name.
  const char* name;
  const char* encoding;
  bool bom;
  // Holds zero bytes for the UTF-16 cases, which is why the count is stored beside it.
  const char* leadingBytes;  // the first bytes of the document, as the encoding writes them
  size_t leadingCount;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }


struct WrittenEncodings : ::testing::TestWithParam<EncodingCase> {};

// Every encoding the writer accepts gives a document that the kit's own reader reads back whole.
TEST_P(WrittenEncodings, ReadBackThroughTheKitsReader) {
  const EncodingCase& c = GetParam();
  // Escaping characters plus multi-byte UTF-8 characters, some of which the single-byte encodings
  // lack, so those documents must still carry them in a form the reader decodes.
  const std::string name = "B\xC3\xBC" "cher & <Zeitschriften> \xE2\x82\xAC \xF0\x9F\x98\x80";
  TeBayT_GetCategoriesResponse resp, back;
  resp.Ack()->set_Success();
  resp.CategoryArray()->Category()->New()->CategoryName()->SetW3CStringValue(name);
  resp.CategoryArray()->Category()->Get(0)->CategoryID()->SetW3CStringValue("267");
  std::ostringstream stream;
  // The root name and both encoding arguments come from the case; the byte order mark flag is
  // passed on too.
  resp.SaveToStream(stream, "GetCategoriesResponse", c.encoding, c.bom);
  const std::string bytes = stream.str();
  // The leading bytes show the byte order mark when asked for and the declaration already in the
  // target byte order.
  EXPECT_EQ(bytes.substr(0, c.leadingCount), std::string(c.leadingBytes, c.leadingCount));
  std::istringstream in(bytes);
  back.LoadFromStream(in);
  ASSERT_EQ(back.CategoryArray()->Category()->Count(), 1);
  EXPECT_EQ(back.CategoryArray()->Category()->Get(0)->CategoryName()->Value(), name);
  EXPECT_EQ(back.CategoryArray()->Category()->Get(0)->CategoryID()->Value(), "267");
  EXPECT_TRUE(back.Ack()->is_Success());
}

// Plain UTF-16 writes the same leading bytes as UTF-16LE; big-endian puts the zero byte first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenEncodings,
    ::testing::Values(EncodingCase{"Utf8", "UTF-8", false, "<?xml", 5},
                      EncodingCase{"Utf8WithBom", "UTF-8", true, "\xEF\xBB\xBF<?xml", 8},
                      EncodingCase{"Utf16", "UTF-16", false, "<\0?\0", 4},
                      EncodingCase{"Utf16WithBom", "UTF-16", true, "\xFF\xFE<\0?\0", 6},
                      EncodingCase{"Utf16LittleEndian", "UTF-16LE", false, "<\0?\0", 4},
                      EncodingCase{"Utf16BigEndian", "UTF-16BE", false, "\0<\0?", 4},
                      EncodingCase{"Utf16BigEndianWithBom", "UTF-16BE", true, "\xFE\xFF\0<\0?", 6},
                      EncodingCase{"Latin1", "ISO-8859-1", false, "<?xml", 5},
                      EncodingCase{"Latin9", "ISO-8859-15", false, "<?xml", 5},
                      EncodingCase{"Windows1252", "windows-1252", false, "<?xml", 5},
                      EncodingCase{"Ascii", "US-ASCII", false, "<?xml", 5}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(XmlWriter, Utf16BigEndianDeclarationComesFirstInTheSameEncoding) {
  TeBayF_Category category;
  category.categoryId()->SetW3CStringValue("1");
  std::string bytes;
  TXenoXml().XWSDLObjectToXMLStream(&category, bytes, "c", "", "UTF-16BE", false);
  std::string expected;
  // Each character of the expected document becomes a zero byte then its ASCII byte, so the
  // declaration is in big-endian too and no byte order mark precedes it.
  for (char ch : std::string(R"(<?xml version="1.0" encoding="UTF-16BE" standalone="yes"?><c><categoryId>1</categoryId></c>)")) {
    expected.push_back('\0');
    expected.push_back(ch);
  }
  EXPECT_EQ(bytes, expected);
}

TEST(XmlWriter, RefusedEncodingLeavesAnExistingFileAlone) {
  const auto path = std::filesystem::temp_directory_path() / ("virelo-writer-" + std::to_string(::getpid()) + ".xml");
  { std::ofstream(path) << "previous content"; }
  TeBayF_Category category;
  category.categoryId()->SetW3CStringValue("1");
  // UTF-32 is refused before the file is opened for writing.
  EXPECT_THROW(category.SaveToFile(path.string(), "c", "UTF-32"), EXenoXmlError);
  std::ifstream file(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "previous content");
  std::filesystem::remove(path);
}

}  // namespace
