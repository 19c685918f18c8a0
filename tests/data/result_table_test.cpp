/*
 * Tests the in-memory result table that holds one row per item number, together with the field
 * list and the category lookup that feed it. RowWith and NrsOf build rows and read back the stored
 * order. Each test builds its own TResultTable, so no state is shared between tests. The checks
 * cover first-wins insertion, exact key comparison, ordering by item number as text, row pointers
 * that survive later inserts, clearing, the remaining time, the field names, labels and widths,
 * and the cutting of text fields to those widths. The category lookup must give the same paths as
 * the category cache, even for broken trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/category_lookup.h"
#include "data/result_table.h"

namespace {

// Builds a row with only an item number and an optional title. Every other field keeps its
// default, so the stored values the tests compare come only from what a test sets.
TResultRow RowWith(const std::string& nr, const std::string& title = "") {
  TResultRow row;
  row.Nr = nr;
  row.Title = title;
  return row;
}

// Collects the item numbers in the order that range iteration over the table yields them, so a
// test can compare that order against an expected list.
std::vector<std::string> NrsOf(const TResultTable& table) {
  std::vector<std::string> nrs;
  for (const TResultRow& row : table) nrs.push_back(row.Nr);
  return nrs;
}

// -- Index and order ---------------------------------------------------------------------------

TEST(ResultTable, TheFirstRowOfAnItemNumberWins) {
  TResultTable table;
  // Insert returns true for a new item number. The second insert of the same number returns false
  // and keeps the first title rather than replacing it, as the Locate check below shows.
  EXPECT_TRUE(table.Insert(RowWith("284567123456", "erste Seite")));
  EXPECT_FALSE(table.Insert(RowWith("284567123456", "zweite Seite")));
  EXPECT_EQ(table.Count(), 1u);
  ASSERT_NE(table.Locate("284567123456"), nullptr);
  EXPECT_EQ(table.Locate("284567123456")->Title, "erste Seite");
}

TEST(ResultTable, ItemNumbersCompareExactly) {
  TResultTable table;
  // The key is compared byte for byte. Letter case and a trailing blank each make a different item
  // number, so all three rows are stored.
  EXPECT_TRUE(table.Insert(RowWith("ab")));
  EXPECT_TRUE(table.Insert(RowWith("AB")));
  EXPECT_TRUE(table.Insert(RowWith("ab ")));
  EXPECT_EQ(table.Count(), 3u);
  // Contains and Locate use the same exact match, so the mixed-case spelling "Ab" finds nothing.
  EXPECT_TRUE(table.Contains("AB"));
  EXPECT_FALSE(table.Contains("Ab"));
  EXPECT_EQ(table.Locate("Ab"), nullptr);
  EXPECT_EQ(table.Locate("ab")->Nr, "ab");
}

TEST(ResultTable, RowsAreKeptInNrOrder) {
  TResultTable table;
  // The order is by text, not by number. "100" comes before "1200" because '0' sorts before '2' at
  // the second character, and "1200" comes before "22" because '1' sorts before '2' at the first.
  for (const char* nr : {"3345", "1200", "22", "2999", "100"}) table.Insert(RowWith(nr));
  EXPECT_EQ(NrsOf(table), (std::vector<std::string>{"100", "1200", "22", "2999", "3345"}));

  std::vector<std::string> visited;
  // ForEach must visit the rows in the same order as range iteration.
  table.ForEach([&](const TResultRow& row) { visited.push_back(row.Nr); });
  EXPECT_EQ(visited, NrsOf(table));
}

TEST(ResultTable, EditedRowsStayInPlaceWhileOthersArrive) {
  TResultTable table;
  table.Insert(RowWith("500"));
  // LocateForEdit gives a mutable pointer into the table. The test expects that pointer to stay
  // valid while a thousand more rows are inserted, so existing rows must not move when the table
  // grows.
  TResultRow* row = table.LocateForEdit("500");
  ASSERT_NE(row, nullptr);
  // The loop also tries "500" again. That insert is refused, so the row behind the pointer is
  // still the one inserted first.
  for (int i = 0; i < 1000; ++i) table.Insert(RowWith(std::to_string(i)));
  // The explicit length of 6 makes the string take every byte of the literal, so the check covers
  // binary data written through the pointer.
  row->Picture = std::string("\x89PNG\0\x01", 6);
  EXPECT_EQ(table.Locate("500")->Picture, std::string("\x89PNG\0\x01", 6));
  // An unknown number gives a null pointer; no row is created for it.
  EXPECT_EQ(table.LocateForEdit("nicht da"), nullptr);
}

TEST(ResultTable, EmptyDatabaseRemovesEveryRow) {
  TResultTable table;
  // Clearing a table that is already empty is allowed and leaves it empty.
  table.EmptyDatabase();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_TRUE(table.IsEmpty());

  for (const char* nr : {"1", "2", "3"}) table.Insert(RowWith(nr));
  table.EmptyDatabase();
  EXPECT_EQ(table.Count(), 0u);
  // After clearing, iteration yields nothing as well, not just a count of zero.
  EXPECT_EQ(table.begin(), table.end());
  EXPECT_FALSE(table.Contains("2"));
  EXPECT_TRUE(table.Insert(RowWith("2")));  // a new search may bring the same item again
}

// -- Fields ------------------------------------------------------------------------------------

TEST(ResultTable, CountDownIsTheTimeLeftInDays) {
  // CountDown is EndTime minus now, in days, as a fraction. From noon to 18:00 two days later is 2
  // + 6/24 = 2.25 days. An end one hour before now gives -1/24, so a past end comes out negative
  // rather than clamped to zero.
  const platform::TDateTime now = platform::EncodeDateTime(2024, 3, 5, 12, 0, 0);
  TResultRow row;
  // A row with no end time gives no value at all, not zero.
  EXPECT_EQ(TResultTable::CountDown(row, now), std::nullopt);
  row.EndTime = platform::EncodeDateTime(2024, 3, 7, 18, 0, 0);
  EXPECT_NEAR(*TResultTable::CountDown(row, now), 2.25, 1e-9);
  row.EndTime = platform::EncodeDateTime(2024, 3, 5, 11, 0, 0);
  EXPECT_NEAR(*TResultTable::CountDown(row, now), -1.0 / 24, 1e-9);
}

TEST(ResultFields, ListEveryFieldInTableOrderWithItsLabel) {
  std::vector<std::string> names, labels;
  // ResultFields is one ordered list of all result columns. Each entry pairs the member name with
  // a German caption.
  for (const TResultField& field : ResultFields()) {
    names.push_back(field.Name);
    labels.push_back(field.Label);
  }
  // The expected lists fix both the order and the count, 33 names and 33 labels, so adding or
  // moving a field must update both lists.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Nr",          "Title",          "BuyItNowPrice", "CurrentPrice",     "BidCount",
                       "SubTitle",    "ListingType",    "FeedbackScore", "PositiveFeedback", "PostalCode",
                       "Land",        "Currency",       "StartTime",     "EndTime",          "PayPal",
                       "RecentListing", "ShippingCost", "Gesamt",        "CountDown",        "Category",
                       "Category2",   "CategoryPath",   "CategoryPath2", "BestOfferEnabled", "Location",
                       "SellerUserName", "StoreName",   "StoreURL",      "GalleryUrl",       "Picture",
                       "TopRatedSeller", "Condition",   "eBayPlus"}));
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Artikel-Nr.",     "Artikel",         "Sofort kaufen", "Preis",
                        "Gebote",          "Untertitel",      "Angebotstyp",   "Bewertungspunkte",
                        "Positives Feedback", "PLZ",          "Land",          "Währung",
                        "Start",           "Angebotsende",    "PayPal",        "Neues Angebot",
                        "Versandkosten",   "Gesamtpreis",     "Restzeit",      "Kategorie",
                        "Kategorie 2",     "Kategorie-Pfad",  "Kategorie-Pfad 2", "Preisvorschlag",
                        "Artikelstandort", "Verkäufer",       "Shop",          "Shop-URL",
                        "Artikelbild",     "Bild",            "Top-Bewertung", "Artikelzustand",
                        "eBay Plus"}));
}

// Each text field of the row, by its name in the field list.
using TTextMember = std::variant<std::string TResultRow::*, std::optional<std::string> TResultRow::*>;
// Maps each text field's name to a pointer to its member. A member is either a plain string or an
// optional one, hence the variant. The function-local static is built on first use and then shared
// by every test.
const std::vector<std::pair<std::string, TTextMember>>& TextMembers() {
  static const std::vector<std::pair<std::string, TTextMember>> members = {
      {"Nr", &TResultRow::Nr},
      {"Title", &TResultRow::Title},
      {"SubTitle", &TResultRow::SubTitle},
      {"PostalCode", &TResultRow::PostalCode},
      {"Land", &TResultRow::Land},
      {"Currency", &TResultRow::Currency},
      {"PayPal", &TResultRow::PayPal},
      {"RecentListing", &TResultRow::RecentListing},
      {"Category", &TResultRow::Category},
      {"Category2", &TResultRow::Category2},
      {"CategoryPath", &TResultRow::CategoryPath},
      {"CategoryPath2", &TResultRow::CategoryPath2},
      {"BestOfferEnabled", &TResultRow::BestOfferEnabled},
      {"Location", &TResultRow::Location},
      {"SellerUserName", &TResultRow::SellerUserName},
      {"StoreName", &TResultRow::StoreName},
      {"StoreURL", &TResultRow::StoreURL},
      {"GalleryUrl", &TResultRow::GalleryUrl},
      {"TopRatedSeller", &TResultRow::TopRatedSeller},
      {"Condition", &TResultRow::Condition},
      {"eBayPlus", &TResultRow::eBayPlus},
  };
  return members;
}

// Returns a reference to the string behind either kind of member pointer. For an optional member
// it dereferences the optional, so the optional must already hold a value; the insert test below
// makes sure of that before it writes.
std::string& TextOf(TResultRow& row, const TTextMember& member) {
  if (const auto* plain = std::get_if<std::string TResultRow::*>(&member)) return row.**plain;
  return *(row.*std::get<std::optional<std::string> TResultRow::*>(member));
}

TEST(ResultTable, InsertCutsEveryTextFieldToItsWidth) {
  const std::string longText = "Ä" + std::string(300, 'x');  // a two-byte character first
  TResultRow row;
  // Each optional member is given an empty value first so that TextOf can write through it. Then
  // every text member gets the same long text.
  for (const auto& [name, member] : TextMembers()) {
    if (std::holds_alternative<std::optional<std::string> TResultRow::*>(member))
      row.*std::get<std::optional<std::string> TResultRow::*>(member) = std::string();
    TextOf(row, member) = longText;
  }
  row.Picture = std::string(5000, 'p');  // not a text: kept whole
  TResultTable table;
  ASSERT_TRUE(table.Insert(row));
  // The stored row is found by its cut item number. Nr has width 20, and the cut counts
  // characters, not bytes, so it keeps the two-byte character plus 19 x, which is 20 characters in
  // 21 bytes.
  TResultRow stored = *table.Locate("Ä" + std::string(19, 'x'));
  EXPECT_EQ(stored.Picture->size(), 5000u);

  // A field of width 0 must have no text member, and a field with a width must have one. This
  // keeps the field list and the member list from drifting apart.
  for (const TResultField& field : ResultFields()) {
    const auto it = std::find_if(TextMembers().begin(), TextMembers().end(),
                                 [&](const auto& m) { return m.first == field.Name; });
    if (field.Width == 0) {
      EXPECT_EQ(it, TextMembers().end()) << field.Name << " has no width";
      continue;
    }
    ASSERT_NE(it, TextMembers().end()) << field.Name;
    // Each text is cut to Width characters. For a width of 1, only the leading two-byte character
    // is left.
    EXPECT_EQ(TextOf(stored, it->second), "Ä" + std::string(field.Width - 1, 'x')) << field.Name;
  }
}

TEST(ResultFields, WidthsOfTheTextFields) {
  // Widths are counted in characters, as the insert test shows. This list follows the field-list
  // order and leaves out the fields of width 0.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Nr", 20},          {"Title", 100},         {"SubTitle", 100},     {"PostalCode", 7},
      {"Land", 2},         {"Currency", 3},        {"PayPal", 1},         {"RecentListing", 1},
      {"Category", 30},    {"Category2", 30},      {"CategoryPath", 180}, {"CategoryPath2", 180},
      {"BestOfferEnabled", 1}, {"Location", 40},   {"SellerUserName", 60}, {"StoreName", 200},
      {"StoreURL", 200},   {"GalleryUrl", 100},    {"TopRatedSeller", 1}, {"Condition", 50},
      {"eBayPlus", 50}};
  std::vector<std::pair<std::string, int>> widths;
  for (const TResultField& field : ResultFields())
    if (field.Width > 0) widths.emplace_back(field.Name, field.Width);
  EXPECT_EQ(widths, expected);
}

// -- The category cache behind the result rows --------------------------------------------------

TEST(CategoryTableLookup, FindsOnlyTheExactIdWithItsPath) {
  // The table is not const. The test later clears and refills it and expects the lookup built here
  // to see the new rows.
  TCategoryTable table;
  // The second value is the parent's id and the third is the name. A row that names itself as its
  // parent is where a path begins.
  table.Append({"267", "267", "Bücher", "N", 1});
  table.Append({"1000", "267", "Belletristik", "N", 2});
  table.Append({"ab12", "267", "Sonstiges", "Y", 2});
  const TCategoryTableLookup lookup(table);

  std::string name, path;
  // A path joins the names from the root down with '/'.
  ASSERT_TRUE(lookup.Find("1000", name, path));
  EXPECT_EQ(name, "Belletristik");
  EXPECT_EQ(path, "Bücher/Belletristik");
  EXPECT_TRUE(lookup.Find("ab12", name, path));
  EXPECT_FALSE(lookup.Find("AB12", name, path));  // the cache itself would find it
  EXPECT_FALSE(lookup.Find("999", name, path));
  // An empty id matches nothing.
  EXPECT_FALSE(lookup.Find("", name, path));

  table.Clear();  // a refresh replaces the rows behind the lookup
  table.Append({"999", "999", "Neu", "N", 1});
  EXPECT_TRUE(lookup.Find("999", name, path));
  EXPECT_EQ(path, "Neu");
}

// Each path is compared with the table's own GetCategoryPath, not with a fixed string. This covers
// unnamed categories, a missing parent, a cycle and a parent known only in another letter case.
TEST(CategoryTableLookup, PathsAreTheCachePathsAlsoInBrokenTrees) {
  TCategoryTable table;
  table.Append({"267", "267", "Bücher", "N", 1});
  table.Append({"1000", "267", "Belletristik", "N", 2});
  table.Append({"1001", "1000", "", "N", 3});  // a category without a name
  table.Append({"1002", "1001", "Tolkien", "Y", 4});
  table.Append({"1003", "1001", "", "Y", 4});
  table.Append({"5", "6", "Waise", "Y", 2});  // parent missing
  table.Append({"3", "4", "Drei", "N", 2});   // cycle 3 -> 4 -> 3
  table.Append({"4", "3", "Vier", "N", 2});
  table.Append({"7", "Q7", "Sieben", "N", 2});  // parent known only in other letter case
  table.Append({"q7", "q7", "Kunst", "N", 1});
  const TCategoryTableLookup lookup(table);
  for (const char* id : {"267", "1000", "1001", "1002", "1003", "5", "3", "4", "7"}) {
    std::string name, path;
    // ASSERT ends the case at the first id the lookup cannot find, because a path comparison would
    // then mean nothing.
    ASSERT_TRUE(lookup.Find(id, name, path)) << id;
    EXPECT_EQ(path, table.GetCategoryPath(id)) << id;
  }
}

}  // namespace
