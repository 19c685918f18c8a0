/*
 * Tests for the generated Finding (TeBayF_) and Trading (TeBayT_) object model. The cases cover
 * eager child trees and null tracking, Clear versus Reset, property order taken from schema
 * inheritance, attributes and typed arrays, and the name-based class registry with its RTTI id
 * ranges. They also cover Trading enumerations and the shared RTTI cache under concurrent threads.
 * Objects are built directly or filled by parsing XML through TXenoXml, then inspected through
 * PropCount, Prop and Child, or by serializing them back.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_rtti_cache.h"
#include "ebaykit/xeno_xml.h"

// Each function calls the given visitor once per registered class of its service; the registry
// test uses both to check RTTI ids across Finding and Trading together.
void XenoForEach_TeBayF_Class(void (*visit)(const TXenoTypeInfo&));
void XenoForEach_TeBayT_Class(void (*visit)(const TXenoTypeInfo&));

namespace {

// Property names come back in declared order by index, so tests comparing these vectors also pin
// the schema's element order.
std::vector<std::string> PropNames(const TXWSDLClass& obj) {
  std::vector<std::string> names;
  for (uint16_t i = 0; i < obj.PropCount(); ++i) names.emplace_back(obj.Prop(i).Name);
  return names;
}

// A freshly built request already holds a child object for every property, each null, which makes
// the request itself null.
TEST(ObjectModel, NewRequestHasEveryChildPresentAndNull) {
  TeBayF_FindItemsAdvancedRequest req;
  EXPECT_EQ(PropNames(req),
            (std::vector<std::string>{"paginationInput", "buyerPostalCode", "affiliate", "sortOrder", "keywords",
                                      "categoryId", "itemFilter", "aspectFilter", "outputSelector",
                                      "descriptionSearch", "domainFilter"}));
  // ASSERT_NE stops the loop before a null child is dereferenced; the property name is streamed so
  // a failure names the missing child.
  for (uint16_t i = 0; i < req.PropCount(); ++i) {
    ASSERT_NE(req.Child(i), nullptr) << req.Prop(i).Name;
    EXPECT_TRUE(req.Child(i)->IsNull()) << req.Prop(i).Name;
  }
  EXPECT_TRUE(req.IsNull());
  // The whole tree below is built too.
  EXPECT_NE(req.paginationInput()->entriesPerPage(), nullptr);
  // itemFilter is an array child: present but holding zero items.
  EXPECT_EQ(req.itemFilter()->Count(), 0);
}

// However the tree makes its children, a caller sees one stable child per property: present, null
// until set, the same object before and after Clear and reading, and left out while null.
TEST(ObjectModel, ChildrenStayTheSameObjectsThroughClearAndReading) {
  TeBayF_FindItemsAdvancedResponse resp;
  TeBayF_SearchResult* result = resp.searchResult();
  TeBayF_PaginationOutput* pagination = resp.paginationOutput();
  // Setting one leaf deep in the tree is enough to make the whole response non-null; Clear must
  // then null it while keeping the same pagination object.
  pagination->totalPages()->SetValue(7);
  EXPECT_FALSE(resp.IsNull());
  resp.Clear();
  EXPECT_TRUE(resp.IsNull());
  EXPECT_EQ(resp.paginationOutput(), pagination);
  EXPECT_TRUE(pagination->totalPages()->IsNull());

  // Parsing fills the existing children in place, so the searchResult pointer taken before parsing
  // still matches afterwards.
  TXenoXml().XMLStreamToXWSDLObject(&resp, "<r><searchResult count='1'><item><itemId>5</itemId></item></searchResult></r>",
                                    nullptr);
  EXPECT_EQ(resp.searchResult(), result);
  EXPECT_EQ(result->count()->Value(), 1);
  TeBayF_SearchItem* item = result->item()->Get(0);
  EXPECT_EQ(item->itemId()->Value(), "5");
  // Children the document did not name are there and null, down to the leaves.
  ASSERT_NE(item->sellingStatus(), nullptr);
  EXPECT_TRUE(item->sellingStatus()->currentPrice()->IsNull());
  EXPECT_TRUE(item->sellingStatus()->IsNull());
  EXPECT_TRUE(resp.paginationOutput()->IsNull());
  // Reading the same child twice yields one pointer, not a fresh object per read.
  EXPECT_EQ(item->sellingStatus(), item->sellingStatus());

  std::string xml;
  // Null children are left out of the output: only searchResult with its count attribute, item and
  // itemId appear, and the single-quoted input attribute comes back double-quoted.
  TXenoXml().XWSDLObjectToXMLStream(&resp, xml, "r", "", "UTF-8", false);
  EXPECT_EQ(xml, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                 R"(<r><searchResult count="1"><item><itemId>5</itemId></item></searchResult></r>)");
}

TEST(ObjectModel, ClassHierarchyFollowsTheSchema) {
  EXPECT_TRUE(TeBayF_FindItemsAdvancedRequest::TypeInfo.InheritsFrom(TeBayF_BaseFindingServiceRequest::TypeInfo));
  EXPECT_TRUE(TeBayF_FindItemsAdvancedRequest::TypeInfo.InheritsFrom(TeBayF_BestMatchFindingServiceRequest::TypeInfo));
  EXPECT_TRUE(TeBayF_FindItemsAdvancedRequest::TypeInfo.InheritsFrom(TeBayF_BaseServiceRequest::TypeInfo));
  EXPECT_TRUE(TeBayT_GetCategoriesRequest::TypeInfo.InheritsFrom(TeBayT_GetCategoriesRequestType::TypeInfo));
  EXPECT_TRUE(TeBayT_GetCategoriesResponse::TypeInfo.InheritsFrom(TeBayT_AbstractResponseType::TypeInfo));
  // Simple types inherit too: Amount from the service's double, strings from TXWSDLString, and
  // Trading code types from TXWSDLEnum.
  EXPECT_TRUE(TeBayF_Amount::TypeInfo.InheritsFrom(TeBayF_double::TypeInfo));
  EXPECT_TRUE(TeBayF_string::TypeInfo.InheritsFrom(TXWSDLString::TypeInfo));
  EXPECT_TRUE(TeBayF_AckValue::TypeInfo.InheritsFrom(TeBayF_string::TypeInfo));
  EXPECT_TRUE(TeBayT_AckCodeType::TypeInfo.InheritsFrom(TXWSDLEnum::TypeInfo));
  EXPECT_TRUE(TeBayT_EPSRequestType::TypeInfo.InheritsFrom(TeBayT_AbstractRequestType::TypeInfo));
  // DetailLevel is declared by the abstract request, so it comes before the call's own elements.
  TeBayT_GetCategoriesRequest req;
  EXPECT_EQ(PropNames(req).front(), "DetailLevel");
  // at throws if fewer than eleven names exist, failing the test instead of reading past the end.
  EXPECT_EQ(PropNames(req).at(10), "CategorySiteID");  // after the ten common elements
}

TEST(ObjectModel, AttributesDoNotCountForNull) {
  TeBayF_Amount amount;
  // Attribute properties are listed by name, and IsAttributeProperty matches them regardless of
  // case, as the upper-case "CURRENCYID" shows.
  EXPECT_EQ(amount.InternalPropertyAsAttibuteArray(), std::vector<std::string>{"currencyId"});
  EXPECT_TRUE(amount.IsAttributeProperty("CURRENCYID"));
  EXPECT_FALSE(amount.IsAttributeProperty("value"));
  amount.currencyId()->SetW3CStringValue("EUR");
  // An attribute alone never makes its owner non-null; only the element value does, as the
  // SellingStatus check below confirms one level up.
  EXPECT_TRUE(amount.IsNull());

  TeBayF_SellingStatus status;
  status.currentPrice()->currencyId()->SetW3CStringValue("EUR");
  EXPECT_TRUE(status.IsNull());
  status.currentPrice()->SetW3CStringValue("12.5");
  EXPECT_FALSE(status.IsNull());
}

TEST(ObjectModel, UnderscoredPropertyNames) {
  TeBayF_Aspect aspect;
  // The property is stored as "_name" but XenoXmlName maps it to the XML name "name";
  // XenoNeedsUnderscore gives true for "Type" and false for "types".
  EXPECT_EQ(aspect.InternalPropertyAsAttibuteArray(), std::vector<std::string>{"_name"});
  EXPECT_EQ(XenoXmlName("_name"), "name");
  EXPECT_TRUE(XenoNeedsUnderscore("Type"));
  EXPECT_FALSE(XenoNeedsUnderscore("types"));
}

TEST(ObjectModel, ClearResetsTheWholeTreeButKeepsAttributesOfValues) {
  TeBayF_FindItemsAdvancedResponse resp;
  resp.Xmlns = "urn:x";
  resp.ack()->SetW3CStringValue("Success");
  resp.searchResult()->item()->New()->title()->SetW3CStringValue("Buch");
  resp.paginationOutput()->totalPages()->SetW3CStringValue("3");
  TeBayF_Amount* price = resp.searchResult()->item()->Get(0)->sellingStatus()->currentPrice();
  price->SetW3CStringValue("1.0");
  price->currencyId()->SetW3CStringValue("EUR");
  // Clear on a value empties the value but keeps its currencyId attribute at "EUR".
  price->Clear();
  EXPECT_TRUE(price->IsNull());
  EXPECT_EQ(price->currencyId()->W3CStringValue(), "EUR");

  // Clear on the response also empties Xmlns, drops every array item and nulls the leaves.
  resp.Clear();
  EXPECT_TRUE(resp.IsNull());
  EXPECT_TRUE(resp.Xmlns.empty());
  EXPECT_EQ(resp.searchResult()->item()->Count(), 0);
  EXPECT_TRUE(resp.paginationOutput()->totalPages()->IsNull());
}

// Reset, unlike Clear, leaves nothing a new object would not have: an array's items are reset
// this way to be used again.
TEST(ObjectModel, ResetLeavesWhatANewObjectHas) {
  TeBayF_Amount amount;
  amount.Xmlns = "urn:x";
  amount.SetW3CStringValue("1.5");
  amount.currencyId()->SetW3CStringValue("EUR");
  // Reset, unlike Clear above, nulls the currencyId attribute too.
  amount.Reset();
  EXPECT_TRUE(amount.IsNull());
  EXPECT_TRUE(amount.currencyId()->IsNull());
  EXPECT_TRUE(amount.Xmlns.empty());

  TXWSDLBase64Binary stream;
  stream.LoadFromString("x");
  stream.FileName = "a.bin";
  stream.MimeType = "image/jpeg";
  stream.Encode = false;
  stream.ValueIsXML = true;
  // Reset restores the stream's defaults: no data, empty FileName and MimeType, Encode true,
  // ValueIsXML false.
  stream.Reset();
  EXPECT_TRUE(stream.IsNull());
  EXPECT_EQ(stream.FileName, "");
  EXPECT_EQ(stream.MimeType, "");
  EXPECT_TRUE(stream.Encode);
  EXPECT_FALSE(stream.ValueIsXML);
}

TEST(ObjectModel, NullValueReadRaisesWithClassName) {
  TeBayF_int value;
  try {
    (void)value.W3CStringValue();
    // FAIL only runs if reading a null value did not throw; the message must be the class name
    // followed by " is Null".
    FAIL() << "no exception";
  } catch (const EXWSDLError& e) {
    EXPECT_STREQ(e.what(), "TeBayF_int is Null");
  }
  // Whitespace-only text makes the int non-null, yet reading it gives an empty string rather than
  // a number.
  value.SetW3CStringValue("   ");
  EXPECT_FALSE(value.IsNull());
  EXPECT_EQ(value.W3CStringValue(), "");
}

struct ArrayFixture : ::testing::Test {
  TeBayF_string_Array array;
  // Each value goes into an item created by New, so items are of the array's element class.
  void Fill(std::initializer_list<const char*> values) {
    for (const char* v : values) array.New()->SetW3CStringValue(v);
  }
  std::vector<std::string> Values() {
    std::vector<std::string> out;
    // The range-for walks the array's items in index order.
    for (TeBayF_string* s : array) out.push_back(s->W3CStringValue());
    return out;
  }
  // Items are allocated here and handed to Insert or Put; the tests never free them themselves.
  static TeBayF_string* Item(const char* v) {
    auto* s = new TeBayF_string;
    s->SetW3CStringValue(v);
    return s;
  }
};

TEST_F(ArrayFixture, NewCreatesItemsOfTheElementClass) {
  EXPECT_STREQ(array.GetElementClassName(), "TeBayF_string");
  Fill({"a", "b"});
  EXPECT_STREQ(array.Get(1)->ClassName(), "TeBayF_string");
  EXPECT_EQ(array.LastIndex(), 1);
  EXPECT_EQ(array.Last()->W3CStringValue(), "b");
  EXPECT_FALSE(array.IsNull());
}

TEST_F(ArrayFixture, InsertBeyondCountAppends) {
  Fill({"a", "b"});
  // Trace: {a,b}, Insert at 99 (past Count) appends to give a,b,c; Insert at 0 prepends to give
  // z,a,b,c.
  array.Insert(99, Item("c"));
  array.Insert(0, Item("z"));
  EXPECT_EQ(Values(), (std::vector<std::string>{"z", "a", "b", "c"}));
}

TEST_F(ArrayFixture, CapacityBelowCountDeletesFromTheEnd) {
  Fill({"a", "b", "c"});
  // Shrinking capacity below Count deletes trailing items: three items cut to one keeps only "a";
  // zero leaves the array empty and null.
  array.SetCapacity(1);
  EXPECT_EQ(Values(), std::vector<std::string>{"a"});
  array.SetCapacity(0);
  EXPECT_TRUE(array.IsNull());
}

TEST_F(ArrayFixture, CapacityIsTheRoomSetNotTheItemCount) {
  Fill({"a", "b", "c"});
  // Capacity reports the room set, not the item count: 5 with 3 items. Shrinking to 2 drops "c",
  // and adding two more grows capacity to at least the new count of 4.
  array.SetCapacity(5);
  EXPECT_EQ(array.Capacity(), 5);
  EXPECT_EQ(array.Count(), 3);
  array.SetCapacity(2);
  EXPECT_EQ(array.Capacity(), 2);
  EXPECT_EQ(Values(), (std::vector<std::string>{"a", "b"}));
  Fill({"x", "y"});
  EXPECT_GE(array.Capacity(), array.Count());
}

TEST_F(ArrayFixture, NegativeCapacityRaisesAndKeepsEveryItem) {
  Fill({"a", "b", "c"});
  array.SetCapacity(4);
  // A negative capacity throws EListError and leaves the three items and the capacity of 4
  // unchanged.
  EXPECT_THROW(array.SetCapacity(-1), EListError);
  EXPECT_EQ(Values(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(array.Capacity(), 4);
}

TEST_F(ArrayFixture, PutDeleteAndBadIndexes) {
  Fill({"a", "b", "c"});
  // Put replaces index 1 (a,B,c); Delete(0) then leaves B,c, so Get(2) is out of range with Count
  // 2.
  array.Put(1, Item("B"));
  array.Delete(0);
  EXPECT_EQ(Values(), (std::vector<std::string>{"B", "c"}));
  EXPECT_THROW(array.Get(2), EListError);
  EXPECT_THROW(array.Delete(-1), EListError);
  // Index 5 is rejected with EListError even though the item passed is null.
  EXPECT_THROW(array.Put(5, nullptr), EListError);
}

TEST_F(ArrayFixture, EnumeratorWalksEveryItemOnce) {
  Fill({"a", "b", "c"});
  TeBayF_string_Enumerator e = array.GetEnumerator();
  std::string seen;
  while (e.MoveNext()) seen += e.Current()->W3CStringValue();
  EXPECT_EQ(seen, "abc");
  EXPECT_FALSE(e.MoveNext());
  TeBayF_string_Array empty;
  EXPECT_FALSE(empty.GetEnumerator().MoveNext());
}

TEST(ClassRegistry, CreatesRegisteredClassesByName) {
  // CreateByName returns a new instance the caller owns, hence unique_ptr; it gives nullptr for
  // array classes, unregistered names and abstract classes.
  std::unique_ptr<TXWSDLClass> item(TXWSDLClass::CreateByName("TeBayF_SearchItem"));
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->ClassName(), "TeBayF_SearchItem");
  std::unique_ptr<TXWSDLClass> resp(TXWSDLClass::CreateByName("TeBayT_GetCategoriesResponse"));
  ASSERT_NE(resp, nullptr);
  EXPECT_EQ(TXWSDLClass::CreateByName("TeBayF_SearchItem_Array"), nullptr);  // arrays are not registered
  EXPECT_EQ(TXWSDLClass::CreateByName("TStringList"), nullptr);
  EXPECT_EQ(TXWSDLClass::CreateByName("TeBayF_BaseServiceRequest"), nullptr);  // abstract
}

TEST(ClassRegistry, RTTIIDsAreUniqueAndInTheirRanges) {
  // The callbacks are captureless lambdas converted to function pointers, so they reach shared
  // state through statics; clearing them first keeps repeated runs independent.
  static std::set<uint16_t> ids;
  static std::vector<std::string> problems;
  ids.clear();
  problems.clear();
  XenoForEach_TeBayF_Class([](const TXenoTypeInfo& t) {
    // Finding ids must lie in 4500..4668; Trading ids must be 1560 or below, or 19996 and up. The
    // single set catches duplicates across both services.
    if (t.RTTIID < 4500 || t.RTTIID > 4668) problems.push_back(t.ClassName);
    if (!ids.insert(t.RTTIID).second) problems.push_back(std::string("duplicate ") + t.ClassName);
  });
  XenoForEach_TeBayT_Class([](const TXenoTypeInfo& t) {
    if (t.RTTIID > 1560 && t.RTTIID < 19996) problems.push_back(t.ClassName);
    if (!ids.insert(t.RTTIID).second) problems.push_back(std::string("duplicate ") + t.ClassName);
  });
  // The streamed message is only evaluated when the check fails, so front() is not reached when
  // there are no problems.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(TeBayT_EPSRequestType::TypeInfo.RTTIID, 19996);
  EXPECT_EQ(TeBayT_EPSPictureURLType::TypeInfo.RTTIID, 19999);
  EXPECT_EQ(TeBayF_SearchItem().ClassRTTIID(), TeBayF_SearchItem::TypeInfo.RTTIID);
}

TEST(TradingEnumerations, CustomFlagAndMethods) {
  TeBayT_AckCodeType ack;
  // AckCodeType and CurrencyCodeType report IsCustom true, while DetailLevelCodeType and
  // ShippingServiceType report false; set_ and is_ methods exist per enumeration value.
  EXPECT_TRUE(ack.IsCustom());
  ack.set_Warning();
  EXPECT_TRUE(ack.is_Warning());
  EXPECT_FALSE(ack.is_Success());
  EXPECT_FALSE(TeBayT_DetailLevelCodeType().IsCustom());
  EXPECT_FALSE(TeBayT_ShippingServiceType().IsCustom());
  EXPECT_TRUE(TeBayT_CurrencyCodeType().IsCustom());
}

TEST(RTTICache, EntriesAreSharedAndCountedUnderConcurrentUse) {
  TXenoRTTICache cache;
  TeBayF_SearchItem item;
  TeBayT_CategoryType category;
  const uint16_t a = item.ClassRTTIID(), b = category.ClassRTTIID();
  std::vector<std::thread> threads;
  // Four threads each do 2000 balanced enter/leave pairs on both class ids, so after join both
  // entries exist with no holders.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TXenoRTTIInfo* r = cache.enterRTTI(&item, a);
        bool valid = false;
        // The property is looked up by the upper-case name "TITLE" and is expected at index 1.
        EXPECT_EQ(TXenoRTTICache::ByName(r, "TITLE", valid), 1);
        cache.enterRTTI(&category, b);
        cache.leaveRTTI(b);
        cache.leaveRTTI(a);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(cache.EntryCount(), 2);
  TXenoRTTIInfo* held = cache.enterRTTI(&item, a);
  // Icpt counts current holders: one enter after all threads finished gives 1.
  EXPECT_EQ(held->Icpt, 1);
  EXPECT_EQ(held->PropCnt, item.PropCount());
  bool valid = true;
  // An unknown name returns -1 and sets valid to false.
  EXPECT_EQ(TXenoRTTICache::ByName(held, "nothing", valid), -1);
  EXPECT_FALSE(valid);
  // flush(false) removes only entries with no holders, so the held item entry survives until
  // leaveRTTI releases it.
  cache.flush(false);  // only the unheld entry goes
  EXPECT_EQ(cache.EntryCount(), 1);
  cache.leaveRTTI(a);
  cache.flush(false);
  EXPECT_EQ(cache.EntryCount(), 0);
}

}  // namespace
