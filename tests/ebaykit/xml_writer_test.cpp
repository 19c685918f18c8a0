#include <gtest/gtest.h>

#include "ebaykit/ebay_session.h"
#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_xml.h"

namespace {

const std::string kDecl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

std::string FindingRequest(const TXWSDLClass& obj, const std::string& call) {
  TeBaySession session;
  std::string xml;
  TXenoXml().FindingXWSDLRequestObjectToXMLRequestStream(session, &obj, call, xml, nullptr);
  return xml;
}

TEST(XmlWriter, EmptyRequestIsOnlyItsRoot) {
  TeBayF_FindItemsAdvancedRequest req;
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
  status.currentPrice()->currencyId()->SetW3CStringValue("EUR");
  status.convertedCurrentPrice()->SetW3CStringValue("12.5");
  status.convertedCurrentPrice()->currencyId()->SetW3CStringValue("EUR");
  std::string xml;
  TXenoXml().XWSDLObjectToXMLStream(&status, xml, "sellingStatus", "", "UTF-8", false);
  EXPECT_EQ(xml, kDecl + R"(<sellingStatus><convertedCurrentPrice currencyId="EUR">12.5</convertedCurrentPrice></sellingStatus>)");
}

struct TradingCredentials : ::testing::TestWithParam<std::tuple<const char*, const char*, const char*, const char*, const char*>> {};

TEST_P(TradingCredentials, CredentialsFollowTheSession) {
  const auto& [token, oauth, user, password, expected] = GetParam();
  TeBaySession session;
  session.SetToken(token);
  session.SetOAuth(oauth);
  session.SetAdminUsername(user);
  session.SetAdminPassword(password);
  TeBayT_GetCategoriesRequest req;
  req.DetailLevel()->New()->SetW3CStringValue("ReturnAll");
  req.CategorySiteID()->SetW3CStringValue("77");
  std::string xml;
  TXenoXml().TradingXWSDLRequestObjectToXMLRequestStream(session, &req, "GetCategories", xml, nullptr);
  EXPECT_EQ(xml, kDecl + R"(<GetCategoriesRequest xmlns="urn:ebay:apis:eBLBaseComponents">)" + expected +
                     "<DetailLevel>ReturnAll</DetailLevel><CategorySiteID>77</CategorySiteID></GetCategoriesRequest>");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TradingCredentials,
    ::testing::Values(
        std::make_tuple("TOKEN", "", "", "", "<RequesterCredentials><eBayAuthToken>TOKEN</eBayAuthToken></RequesterCredentials>"),
        std::make_tuple("TOKEN", "v^1.1#oauth", "", "", ""),
        std::make_tuple("TOKEN", "", "admin", "secret",
                        "<RequesterCredentials><Username>admin</Username><Password>secret</Password></RequesterCredentials>"),
        std::make_tuple("", "  ", "", " ", "<RequesterCredentials/>")));

TEST(XmlWriter, NamespaceDeclaredOnlyWhereItChanges) {
  TeBayF_FindItemsAdvancedRequest req;
  req.affiliate()->Xmlns = "urn:other";
  req.affiliate()->trackingId()->SetW3CStringValue("T1");
  req.keywords()->SetW3CStringValue("k");
  const std::string xml = FindingRequest(req, "findItemsAdvanced");
  EXPECT_NE(xml.find(R"(<affiliate xmlns="urn:other"><trackingId>T1</trackingId></affiliate>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<keywords>k</keywords>"), std::string::npos) << xml;
}

TEST(XmlWriter, ValueAsMarkupIsInsertedAsItStands) {
  TeBayF_FindItemsAdvancedRequest req;
  req.keywords()->SetW3CStringValue("<b>bold</b>");
  req.keywords()->ValueIsXML = true;
  EXPECT_NE(FindingRequest(req, "findItemsAdvanced").find("<keywords><b>bold</b></keywords>"), std::string::npos);
  req.keywords()->SetW3CStringValue("<b>broken");
  EXPECT_THROW(FindingRequest(req, "findItemsAdvanced"), EXenoXmlError);
}

TEST(XmlWriter, WideStringWithAndWithoutByteOrderMark) {
  TeBayF_Category category;
  category.categoryName()->SetW3CStringValue("Bücher");
  const std::u16string withBom = category.ToUnicodeString("", true, true);
  ASSERT_FALSE(withBom.empty());
  EXPECT_EQ(withBom[0], u'\xFEFF');
  EXPECT_EQ(withBom.substr(1), u"<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>"
                               u"<TeBayF_Category><categoryName>Bücher</categoryName></TeBayF_Category>");
  EXPECT_EQ(category.ToUnicodeString("c", false, false), u"<c><categoryName>Bücher</categoryName></c>");
}

TEST(XmlWriter, Utf16StreamHasLittleEndianBytes) {
  TeBayF_Category category;
  category.categoryId()->SetW3CStringValue("1");
  std::string bytes;
  TXenoXml().XWSDLObjectToXMLStream(&category, bytes, "c", "", "UTF-16", true);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
}

}  // namespace
