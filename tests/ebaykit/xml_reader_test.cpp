/*
 * Tests the kit's XML reader and the object-level helpers built on it: TXenoXml reads a text into
 * a generated request or response object, and each test checks the values, attributes, lists,
 * namespaces and null states that result. DebugLines swaps the kit's diagnostic sink for one that
 * collects lines, then puts the old sink back when it is destroyed, so a test can assert on
 * warnings without leaking its sink into later tests. Read and ReadError both go through
 * XMLStreamToXWSDLObject; ReadError turns a thrown EXenoXmlError into its text so broken documents
 * can be compared with kReadError. Later tests cover CopyFrom, file and zip round trips,
 * re-serialising, and wide-string input under various declared encodings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_debug.h"
#include "ebaykit/xeno_xml.h"

namespace {

// Every refused document in this file is expected to give this one message, whatever made it fail,
// so the tests cannot tell causes apart by text.
const char* const kReadError = "XMLStreamToXWSDLObject : SAX Parsing Exception";

// Captures the kit's diagnostic lines for the duration of a test.
struct DebugLines {
  std::vector<std::string> lines;
  // Sink that was active before this object took over; the destructor restores it so no later code
  // writes into this object's vector after it is gone.
  TXenoDebugSink previous;
  DebugLines() {
    // The lambda captures this, so the DebugLines object must outlive every read that may produce
    // a diagnostic; each line is copied because the view may not outlive the call.
    previous = XenoSetDebugSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~DebugLines() { XenoSetDebugSink(previous); }
};

// A fresh TXenoXml is built for every call, so no reader state carries from one read to the next;
// abort is passed on unchanged and only the abort test gives one.
void Read(TXWSDLClass& obj, const std::string& xml, const TXenoAbortFlag* abort = nullptr) {
  TXenoXml().XMLStreamToXWSDLObject(&obj, xml, abort);
}

// Returns the exception text of a failed read, or "no error" when reading succeeds, so EXPECT_EQ
// reports the actual outcome instead of the test dying on an uncaught exception.
std::string ReadError(TXWSDLClass& obj, const std::string& xml) {
  try {
    Read(obj, xml);
  } catch (const EXenoXmlError& e) {
    return e.what();
  }
  return "no error";
}

TEST(XmlReader, ReadsValuesAttributesArraysAndNamespace) {
  TeBayF_FindItemsAdvancedResponse resp;
  // One document covers entity decoding in text and attributes, a CDATA section, an element
  // repeated into a list and a numeric attribute.
  Read(resp, R"(<?xml version="1.0" encoding="UTF-8"?>
<findItemsAdvancedResponse xmlns="http://www.ebay.com/marketplace/search/v1/services">
  <ack>Success</ack>
  <searchResult count="2">
    <item><itemId>1</itemId><title>Der &amp; Hobbit</title><paymentMethod>PayPal</paymentMethod>
      <paymentMethod>CashOnPickup</paymentMethod>
      <sellingStatus><currentPrice currencyId="E&amp;UR">12.5</currentPrice></sellingStatus></item>
    <item><itemId>2</itemId><title><![CDATA[<Ring>]]></title></item>
  </searchResult>
</findItemsAdvancedResponse>)");
  // The default namespace of the root element lands in the object's Xmlns field.
  EXPECT_EQ(resp.Xmlns, "http://www.ebay.com/marketplace/search/v1/services");
  EXPECT_EQ(resp.ack()->Value(), "Success");
  // The count attribute text "2" is read as the number 2.
  EXPECT_EQ(resp.searchResult()->count()->Value(), 2);
  ASSERT_EQ(resp.searchResult()->item()->Count(), 2);
  TeBayF_SearchItem* first = resp.searchResult()->item()->Get(0);
  EXPECT_EQ(first->title()->Value(), "Der & Hobbit");
  EXPECT_EQ(first->paymentMethod()->Count(), 2);
  EXPECT_EQ(first->paymentMethod()->Get(1)->Value(), "CashOnPickup");
  EXPECT_EQ(first->sellingStatus()->currentPrice()->Value(), 12.5);
  EXPECT_EQ(first->sellingStatus()->currentPrice()->currencyId()->Value(), "E&UR");
  // The CDATA content is kept as literal text, not parsed as markup.
  EXPECT_EQ(resp.searchResult()->item()->Get(1)->title()->Value(), "<Ring>");
  // The second item has no sellingStatus element, so the accessor still returns an object but that
  // object stays null.
  EXPECT_TRUE(resp.searchResult()->item()->Get(1)->sellingStatus()->IsNull());
}

TEST(XmlReader, SkipsUndeclaredElementsWholeIncludingNestedNamesakes) {
  DebugLines debug;
  TeBayF_FindItemsAdvancedResponse resp;
  // The outer bogus element is not declared, so its whole subtree is skipped, nested bogus and
  // both inner ack elements included; if either inner ack were read, Failure would replace
  // Warning.
  Read(resp, "<r><ack>Warning</ack><bogus><x>1</x><bogus><ack>Failure</ack></bogus><ack>Failure</ack></bogus>"
             "<version>1.13.0</version></r>");
  EXPECT_EQ(resp.ack()->Value(), "Warning");
  EXPECT_EQ(resp.version()->Value(), "1.13.0");
  // Exactly one diagnostic line: only the outer undeclared element is reported, nothing inside it.
  EXPECT_EQ(debug.lines, std::vector<std::string>{"Xeno: XML TAG Invalid : bogus"});
}

TEST(XmlReader, ValueTextRules) {
  TeBayF_FindItemsAdvancedResponse resp;
  // A value split by the parser into several pieces, one of only spaces, an empty one.
  Read(resp, "<x><ack>Suc&#99;ess</ack><version>   </version><itemSearchURL></itemSearchURL>"
             "<timestamp>\n 2022-11-25T10:59:43.123Z \n</timestamp></x>");
  // The character reference splits the text into pieces, which are joined back into one value.
  EXPECT_EQ(resp.ack()->Value(), "Success");
  // An element holding only spaces is not null; its value is the empty string after trimming.
  EXPECT_FALSE(resp.version()->IsNull());
  EXPECT_EQ(resp.version()->Value(), "");
  // An element with no text at all stays null, unlike the blank one above.
  EXPECT_TRUE(resp.itemSearchURL()->IsNull());
  // Leading and trailing newlines and spaces are trimmed before the timestamp is parsed.
  EXPECT_EQ(resp.timestamp()->W3CStringValue(), "2022-11-25T10:59:43.123Z");
}

TEST(XmlReader, ReadingClearsTheObjectFirst) {
  TeBayF_FindItemsAdvancedResponse resp;
  Read(resp, "<x><ack>Failure</ack><searchResult count='1'><item/></searchResult></x>");
  // The second read starts from a cleared object: neither the ack nor the item of the first read
  // survives.
  Read(resp, "<x><version>2</version></x>");
  EXPECT_TRUE(resp.ack()->IsNull());
  EXPECT_EQ(resp.searchResult()->item()->Count(), 0);
}

// A response read page after page builds its items once: an item of the next page holds what
// that page says and nothing of the last one, attributes, lists and namespaces included.
TEST(XmlReader, APageReadAgainKeepsNothingOfTheLastPage) {
  TeBayF_FindItemsAdvancedResponse resp;
  Read(resp, R"(<r xmlns="urn:a"><searchResult count="2"><item xmlns="urn:item"><itemId>1</itemId><title>Hobbit</title>)"
             R"(<paymentMethod>PayPal</paymentMethod><paymentMethod>CashOnPickup</paymentMethod>)"
             R"(<sellerInfo><sellerUserName>bilbo</sellerUserName></sellerInfo>)"
             R"(<sellingStatus><currentPrice currencyId="USD">12.5</currentPrice></sellingStatus></item>)"
             R"(<item><itemId>2</itemId><subtitle>Erstausgabe</subtitle></item></searchResult></r>)");
  // Kept to check below that the next read reuses the same item object instead of allocating a new
  // one.
  const TeBayF_SearchItem* firstOfLastPage = resp.searchResult()->item()->Get(0);
  Read(resp, R"(<r><searchResult count="3"><item><itemId>3</itemId>)"
             R"(<sellingStatus><currentPrice>7</currentPrice></sellingStatus></item>)"
             R"(<item><itemId>4</itemId><paymentMethod>PayPal</paymentMethod></item><item><itemId>5</itemId></item>)"
             R"(</searchResult></r>)");
  ASSERT_EQ(resp.searchResult()->item()->Count(), 3);
  // Asserted rather than expected, since every later check is about what a reused item keeps.
  ASSERT_EQ(resp.searchResult()->item()->Get(0), firstOfLastPage) << "the case of an item used again";
  const TeBayF_SearchItem* item = resp.searchResult()->item()->Get(0);
  // The item's own namespace from the first page is gone, not just its values.
  EXPECT_TRUE(item->Xmlns.empty());
  EXPECT_TRUE(item->title()->IsNull());
  EXPECT_EQ(item->paymentMethod()->Count(), 0);
  EXPECT_TRUE(item->sellerInfo()->IsNull());
  EXPECT_EQ(item->sellingStatus()->currentPrice()->Value(), 7);
  // The price is set again by the second page, but the currencyId attribute of the first page must
  // not carry over.
  EXPECT_TRUE(item->sellingStatus()->currentPrice()->currencyId()->IsNull());
  // The second item of the first page had a subtitle; the second item of this page has none.
  EXPECT_TRUE(resp.searchResult()->item()->Get(1)->subtitle()->IsNull());

  std::string xml;
  // Writing the object back shows that nothing hidden remains: the output holds exactly what the
  // second page said, with no namespace attribute at any level.
  TXenoXml().XWSDLObjectToXMLStream(&resp, xml, "r", "", "UTF-8", false);
  EXPECT_EQ(xml, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><r><searchResult count="3">)"
                 R"(<item><itemId>3</itemId><sellingStatus><currentPrice>7</currentPrice></sellingStatus></item>)"
                 R"(<item><itemId>4</itemId><paymentMethod>PayPal</paymentMethod></item><item><itemId>5</itemId></item>)"
                 R"(</searchResult></r>)");
}

TEST(XmlReader, StrictEnumerationRefusalIsAParsingError) {
  TeBayT_GetCategoriesRequest req;
  // DetailLevel takes only listed values; the lowercase form is not one of them and fails the
  // whole read with the general parse error, not a diagnostic.
  EXPECT_EQ(ReadError(req, "<GetCategoriesRequest><DetailLevel>returnall</DetailLevel></GetCategoriesRequest>"),
            kReadError);
  TeBayT_GetCategoriesResponse resp;  // Ack takes any text
  Read(resp, "<GetCategoriesResponse><Ack>Whatever</Ack></GetCategoriesResponse>");
  EXPECT_EQ(resp.Ack()->Value(), "Whatever");
}

TEST(XmlReader, HostileAndBrokenDocumentsGiveTheParsingError) {
  // Each entry must fail: empty input, truncated, mismatched tags, an undeclared entity, an
  // external entity, nested entities where c would expand to 8 × 8 × 10 = 640 characters, an
  // external DTD and a stray byte sequence.
  const char* const documents[] = {
      "",
      "<x><ack>Success</ack>",                         // truncated
      "<x><ack>Success</x>",                           // mismatched
      "<x>&undefined;</x>",                            // undeclared entity
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x><ack>&e;</ack></x>",
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><x><ack>&c;</ack></x>",
      "<!DOCTYPE x SYSTEM \"http://127.0.0.1:1/x.dtd\"><x/>",
      "\xFF\xFE\x00",
  };
  // A fresh object per document, so one failure cannot affect the next.
  for (const char* doc : documents) {
    TeBayF_FindItemsAdvancedResponse resp;
    EXPECT_EQ(ReadError(resp, doc), kReadError) << doc;
  }
}

TEST(XmlReader, AbortEndsReadingQuietly) {
  TXenoAbortFlag abort{false};
  DebugLines debug;
  // This replaces the sink DebugLines installed, but DebugLines still holds the earlier sink and
  // restores it at the end, so the lambda referring to the local flag does not outlive the test.
  XenoSetDebugSink([&](std::string_view) { abort = true; });  // raise the flag in the middle
  TeBayF_FindItemsAdvancedResponse resp;
  // The undeclared element raises the first diagnostic and thus the flag; reading then stops
  // without an exception, before version is read and before the broken tag is reached.
  EXPECT_NO_THROW(Read(resp, "<x><ack>Success</ack><unknown/><version>1</version><broken></x>", &abort));
  // Values read before the flag was raised stay in place.
  EXPECT_EQ(resp.ack()->Value(), "Success");
  EXPECT_TRUE(resp.version()->IsNull());

  // A flag set before reading leaves the object as it was.
  Read(resp, "<x><version>9</version></x>", &abort);
  EXPECT_EQ(resp.ack()->Value(), "Success");
}

TEST(XmlReader, RootNameDoesNotMatter) {
  TeBayT_GetCategoriesResponse resp;
  // The root element name is never compared with the class; only the children are matched.
  Read(resp, "<SomethingElse xmlns='urn:ebay:apis:eBLBaseComponents'><CategoryCount>3</CategoryCount></SomethingElse>");
  EXPECT_EQ(resp.CategoryCount()->Value(), 3);
}

TEST(XmlReader, UnderscoredNamesAndAttributes) {
  TeBayF_AspectHistogramContainer container;
  // The attribute called name is reached through the _name accessor; the undeclared attribute is
  // ignored without a diagnostic check or failure.
  Read(container, "<c><aspect name='Farbe' ignored='1'><valueHistogram valueName='Rot'><count>4</count>"
                  "</valueHistogram></aspect></c>");
  ASSERT_EQ(container.aspect()->Count(), 1);
  EXPECT_EQ(container.aspect()->Get(0)->_name()->Value(), "Farbe");
  EXPECT_EQ(container.aspect()->Get(0)->valueHistogram()->Get(0)->valueName()->Value(), "Rot");
}

TEST(ObjectXml, CopyFromMakesAnEqualCopyAndRefusesOtherClasses) {
  TeBayF_FindItemsAdvancedRequest source, copy;
  source.keywords()->SetW3CStringValue("Hobbit");
  source.itemFilter()->New()->_name()->SetW3CStringValue("MinPrice");
  // CopyFrom copies single values and list entries alike.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.keywords()->Value(), "Hobbit");
  EXPECT_EQ(copy.itemFilter()->Get(0)->_name()->Value(), "MinPrice");

  TeBayF_FindItemsByKeywordsRequest other;
  other.keywords()->SetW3CStringValue("Ring");
  try {
    // The source is a different generated class, so CopyFrom throws EXWSDLError and the target
    // keeps its earlier values, as checked below.
    copy.CopyFrom(other);
    FAIL() << "no exception";
  } catch (const EXWSDLError& e) {
    EXPECT_STREQ(e.what(), "TXWSDLClass.CopyFrom : FromObject must be TeBayF_FindItemsAdvancedRequest");
  }
  EXPECT_EQ(copy.keywords()->Value(), "Hobbit");
}

TEST(ObjectXml, FileAndZipRoundTrips) {
  // The process id makes the directory name differ between test processes.
  const auto dir = std::filesystem::temp_directory_path() / ("virelo-xml-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TeBayT_GetCategoriesResponse resp, back;
  resp.Ack()->set_Success();
  resp.CategoryArray()->Category()->New()->CategoryName()->SetW3CStringValue("Bücher & Zeitschriften");
  resp.SaveToZipFile((dir / "c.zip").string(), " ");
  back.LoadFromZipFile((dir / "c.zip").string());
  EXPECT_EQ(back.CategoryArray()->Category()->Get(0)->CategoryName()->Value(), "Bücher & Zeitschriften");
  EXPECT_TRUE(back.Ack()->is_Success());

  // Written under another root name and in UTF-16 with a byte order mark; loading still finds the
  // values, since the root name is not checked.
  resp.SaveToFile((dir / "c.xml").string(), "Root", "UTF-16", true);
  // Cleared so the check below sees values from the file and not those left by the zip load.
  back.Clear();
  back.LoadFromFile((dir / "c.xml").string());
  EXPECT_EQ(back.CategoryArray()->Category()->Get(0)->CategoryName()->Value(), "Bücher & Zeitschriften");
  // A missing file and a file that is not a zip both throw EXWSDLError rather than the XML reading
  // error.
  EXPECT_THROW(back.LoadFromFile((dir / "missing.xml").string()), EXWSDLError);
  EXPECT_THROW(back.LoadFromZipFile((dir / "c.xml").string()), EXWSDLError);
  std::filesystem::remove_all(dir);
}

TEST(ObjectXml, ReSerialisingKeepsTheDocument) {
  std::string out;
  // XMLStreamToXMLStream returns false instead of throwing; the output keeps whitespace text and
  // entity escapes, writes attributes with double quotes and adds a declaration with standalone.
  ASSERT_TRUE(TXenoXml().XMLStreamToXMLStream("<a x='1'>\n  <b>t&amp;</b>\n</a>", out, true, "UTF-8", false));
  EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a x=\"1\">\n  <b>t&amp;</b>\n</a>");
  // Unclosed element and an external entity both give false.
  EXPECT_FALSE(TXenoXml().XMLStreamToXMLStream("<a>", out, true, "UTF-8", false));
  EXPECT_FALSE(TXenoXml().XMLStreamToXMLStream(
      "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", out, true, "UTF-8", false));
}

TEST(ObjectXml, FailedCopyLeavesTheReceiverUnchanged) {
  // An attribute value beyond what the reader takes: written fine, refused when read back.
  TeBayF_SellingStatus source, copy;
  source.currentPrice()->SetW3CStringValue("1.0");
  // Ten million and one characters; the test expects the copy to throw the XML error.
  source.currentPrice()->currencyId()->SetW3CStringValue(std::string(10'000'001, 'E'));
  copy.currentPrice()->SetW3CStringValue("12.5");
  copy.currentPrice()->currencyId()->SetW3CStringValue("EUR");
  copy.bidCount()->SetW3CStringValue("3");
  // No field of copy may change, not even bidCount, which the source leaves null.
  EXPECT_THROW(copy.CopyFrom(source), EXenoXmlError);
  EXPECT_EQ(copy.currentPrice()->Value(), 12.5);
  EXPECT_EQ(copy.currentPrice()->currencyId()->Value(), "EUR");
  EXPECT_EQ(copy.bidCount()->Value(), 3);
}

struct DeclaredEncodingCase {
  // Used only as the printed and generated test name.
  const char* name;
  // Prepended to the document text; empty means no declaration at all.
  const char16_t* declaration;
};
// Makes gtest print the case name instead of raw bytes when a case fails.
void PrintTo(const DeclaredEncodingCase& c, std::ostream* os) { *os << c.name; }


struct TextWithDeclaredEncoding : ::testing::TestWithParam<DeclaredEncodingCase> {};

// A text handed over as characters is read as such, whatever encoding its declaration names.
TEST_P(TextWithDeclaredEncoding, IsReadAsTheCharactersItHolds) {
  TeBayF_Category category;
  // The text is already UTF-16 code units, so whatever encoding the declaration names, including
  // an unknown one, must not change how it is read; the last character is a surrogate pair.
  category.FromUnicodeString(std::u16string(GetParam().declaration) +
                             u"<c><categoryName>B\u00FCcher \u20AC \U0001F600</categoryName></c>");
  // Values are stored as UTF-8, so the expected text is the UTF-8 form of the same characters.
  EXPECT_EQ(category.categoryName()->Value(), "B\xC3\xBC" "cher \xE2\x82\xAC \xF0\x9F\x98\x80");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWithDeclaredEncoding,
    ::testing::Values(DeclaredEncodingCase{"NoDeclaration", u""},
                      DeclaredEncodingCase{"Utf16", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"},
                      DeclaredEncodingCase{"Utf8", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
                      DeclaredEncodingCase{"Latin1", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
                      DeclaredEncodingCase{"Windows1252", u"<?xml version='1.0' encoding='windows-1252'?>"},
                      DeclaredEncodingCase{"ByteOrderMarkFirst", u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>"},
                      DeclaredEncodingCase{"UnknownEncoding", u"<?xml version=\"1.0\" encoding=\"x-unknown\"?>"}),
    [](const ::testing::TestParamInfo<DeclaredEncodingCase>& info) { return std::string(info.param.name); });

TEST(ObjectXml, CopyOfALatin1DocumentKeepsItsText) {
  TeBayT_GetCategoriesResponse source, copy;
  std::istringstream latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><CategoryArray><Category>"
                            "<CategoryName>B\xFC" "cher</CategoryName></Category></CategoryArray></r>");
  // The declaration names ISO-8859-1, so the single byte is decoded as Latin-1 and stored as two
  // UTF-8 bytes.
  source.LoadFromStream(latin1);
  // The copy passes through a UTF-16 string with byte order mark and declaration; the text must
  // survive that step.
  copy.FromUnicodeString(source.ToUnicodeString("", true, true));
  EXPECT_EQ(copy.CategoryArray()->Category()->Get(0)->CategoryName()->Value(), "B\xC3\xBC" "cher");
}

// A damaged base64 value costs that value only: it stays null, a diagnostic line names it and the
// rest of the response is read.
TEST(XmlReader, BrokenBase64ValueStaysNullAndReadingGoesOn) {
  DebugLines debug;
  TeBayT_UploadSiteHostedPicturesRequestType resp;
  // The base64 value contains characters outside the base64 alphabet; reading must not throw, and
  // the elements before and after it are still read.
  ASSERT_NO_THROW(Read(resp, "<r><PictureName>before</PictureName><PictureData>Zm9v!!</PictureData>"
                             "<ExtensionInDays>30</ExtensionInDays></r>"));
  EXPECT_TRUE(resp.PictureData()->IsNull());
  EXPECT_EQ(resp.PictureName()->Value(), "before");
  EXPECT_EQ(resp.ExtensionInDays()->Value(), 30);
  // The diagnostic names the element whose value was refused.
  EXPECT_NE(std::find(debug.lines.begin(), debug.lines.end(), "Xeno: XML Value Invalid : PictureData"),
            debug.lines.end());

  // A valid value in a later read replaces the null one.
  Read(resp, "<r><PictureData>Zm9v</PictureData></r>");
  EXPECT_EQ(resp.PictureData()->Value(), "foo");
}

}  // namespace
