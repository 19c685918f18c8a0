/*
 * Tests how a search mask is written into a row of the saved-searches query and read back from it,
 * against a database that each test starts in SetUp. SaveSearchToRecord returns an empty string on
 * success or a German error message, and it leaves the written row current. RoundTrip therefore
 * reads the new row's Id and passes it to LoadSearchFromRecord. The checks cover locale-aware
 * prices, postal codes whose leading zeros come back per marketplace, and the refusal of
 * non-numeric PLZ and Umkreis values. They also cover null storage for other unparsable numbers,
 * overwriting, the cutting of names, and the category combo box.
 */
#include "data/search_record.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "../search/qstring_printer.h"
#include "data/dm_database.h"
#include "database_support.h"
#include "platform/datetime.h"
#include "search/countries.h"
#include "search/marketplaces.h"

namespace {

// Prices are typed and shown in the user's locale: German uses a decimal comma, US English a
// decimal point.
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

class SavedSearch : public ::testing::Test {
 protected:
  // Members are built in declaration order, so folder and presenter exist before dm, which takes
  // presenter by reference.
  void SetUp() override { dm.StartDatabase(); }

  // Saves the mask as a new row and loads it back into a fresh mask.
  TSearchMask RoundTrip(const TSearchMask& mask, const QLocale& locale = kGerman) {
    // An empty result means the row was saved. The saved row stays current, which is why its Id
    // can be read on the next line.
    EXPECT_EQ(SaveSearchToRecord(dm.QrySearches, mask, false, "Test", locale), "");
    const QString id = dm.QrySearches.Value("Id").toString();
    TSearchMask loaded;
    EXPECT_TRUE(LoadSearchFromRecord(dm.QrySearches, id, loaded, locale));
    return loaded;
  }
  // Reads the raw column of the current row, so a test sees what went into the database rather
  // than what the mask shows.
  QVariant Stored(const char* field) { return dm.QrySearches.Value(field); }

  TDataFolder folder;
  TRecordingPresenter presenter;
  TDMDB dm{presenter};
};

struct PriceCase {
  const char* name;
  const char* typed;
  const QLocale* locale;
  QVariant stored;
  const char* restored;
};

class PriceField : public SavedSearch, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceField, IsParsedAndWrittenWithTheUsersLocale) {
  const PriceCase& c = GetParam();
  TSearchMask mask;
  // The same locale is used to parse the typed text and to write the stored number back as text.
  // So 12.5 comes back as "12,5" in German and as "12.5" in English.
  mask.PriceMin = QString::fromUtf8(c.typed);
  const TSearchMask loaded = RoundTrip(mask, *c.locale);
  // The stored value is either a double or a null QVariant, never the typed text.
  EXPECT_EQ(Stored("PriceMin"), c.stored);
  EXPECT_EQ(loaded.PriceMin, QString::fromUtf8(c.restored));
}

// An empty text, unparsable text and -1 all store null. A German value over a thousand is expected
// without a grouping separator, both when typed and when restored.
INSTANTIATE_TEST_SUITE_P(
    Prices, PriceField,
    ::testing::Values(PriceCase{"EmptyIsNull", "", &kGerman, QVariant(), ""},
                      PriceCase{"GermanDecimalComma", "12,5", &kGerman, QVariant(12.5), "12,5"},
                      PriceCase{"WholeNumber", "30", &kGerman, QVariant(30.0), "30"},
                      PriceCase{"ThousandsWithoutSeparator", "1234,56", &kGerman, QVariant(1234.56), "1234,56"},
                      PriceCase{"EnglishDecimalPoint", "12.5", &kEnglish, QVariant(12.5), "12.5"},
                      PriceCase{"UnparsableIsNull", "zwölf", &kGerman, QVariant(), ""},
                      PriceCase{"MinusOneIsNull", "-1", &kGerman, QVariant(), ""}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

struct PostalCase {
  const char* name;
  const char* typed;
  const char* marketplace;  // Global ID
  QVariant stored;
  const char* restored;
};

// Finds a marketplace's list position by its Global ID, or returns -1. The mask stores the
// position, not the id.
int MarketplacePosition(const QString& globalId) {
  for (int i = 0; i < MarketplaceCount(); ++i)
    if (MarketplaceGlobalId(i) == globalId) return i;
  return -1;
}

class PostalCode : public SavedSearch, public ::testing::WithParamInterface<PostalCase> {};

TEST_P(PostalCode, ComesBackWithTheLeadingZerosOfItsCountry) {
  const PostalCase& c = GetParam();
  TSearchMask mask;
  mask.PostalCode = c.typed;
  // The ASSERT below ends the case if the marketplace is missing, so nothing is saved with
  // position -1.
  mask.Plattform = MarketplacePosition(c.marketplace);
  ASSERT_GE(mask.Plattform, 0);
  const TSearchMask loaded = RoundTrip(mask);
  EXPECT_EQ(Stored("PostalCode"), c.stored);
  EXPECT_EQ(loaded.PostalCode, QString::fromUtf8(c.restored));
}

// The code is stored as an integer, which drops leading zeros. Loading pads them back to the
// length used for the marketplace's country: 1067 becomes "01067" for Germany, and 800 becomes
// "0800" for Australia. For Britain, 123 stays "123" because no fixed length applies there.
INSTANTIATE_TEST_SUITE_P(
    Codes, PostalCode,
    ::testing::Values(PostalCase{"DresdenOnGermany", "01067", "EBAY-DE", QVariant(1067), "01067"},
                      PostalCase{"MunichOnGermany", "80331", "EBAY-DE", QVariant(80331), "80331"},
                      PostalCase{"EmptyIsNull", "", "EBAY-DE", QVariant(), ""},
                      PostalCase{"BostonOnUsa", "02108", "EBAY-US", QVariant(2108), "02108"},
                      PostalCase{"DarwinOnAustralia", "0800", "EBAY-AU", QVariant(800), "0800"},
                      PostalCase{"NoFixedLengthInBritain", "0123", "EBAY-GB", QVariant(123), "123"}),
    [](const ::testing::TestParamInfo<PostalCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  const char* postalCode;
  const char* maxDistance;
  const char* message;
};

class NonNumeric : public SavedSearch, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(NonNumeric, PlzOrUmkreisStopsTheSaveBeforeTheRowIsPosted) {
  const RefusedCase& c = GetParam();
  TSearchMask mask;
  mask.PostalCode = c.postalCode;
  mask.MaxDistance = c.maxDistance;
  // The message quotes the offending text and names its field in German.
  EXPECT_EQ(SaveSearchToRecord(dm.QrySearches, mask, false, "Test", kGerman), QString::fromUtf8(c.message));
  // After a refusal, no row exists and the query is back in Browse state, so a failed save leaves
  // no half-written record behind.
  EXPECT_TRUE(dm.QrySearches.IsEmpty());
  EXPECT_EQ(dm.QrySearches.State(), TLiveQuery::TState::Browse);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NonNumeric,
    ::testing::Values(RefusedCase{"Plz", "1O67", "", "»1O67« ist kein gültiger Ganzzahlwert für das Feld »PostalCode«."},
                      RefusedCase{"Umkreis", "01067", "5km", "»5km« ist kein gültiger Ganzzahlwert für das Feld »MaxDistance«."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Unlike PLZ and Umkreis, unparsable quantities and feedback minimums do not stop the save. They
// are stored as null and load back as empty text.
TEST_F(SavedSearch, NonNumericQuantitiesAndFeedbackAreStoredAsNull) {
  TSearchMask mask;
  mask.MinQuantity = "zwei";
  mask.MaxQuantity = "7";
  mask.FeedbackScoreMin = "viel";
  const TSearchMask loaded = RoundTrip(mask);
  EXPECT_FALSE(Stored("MinQuantity").isValid());
  EXPECT_EQ(Stored("MaxQuantity"), QVariant(7));
  EXPECT_FALSE(Stored("FeedbackScoreMin").isValid());
  EXPECT_EQ(loaded.MinQuantity, "");
  EXPECT_EQ(loaded.MaxQuantity, "7");
  EXPECT_EQ(loaded.FeedbackScoreMin, "");
}

TEST_F(SavedSearch, EveryOtherFieldComesBackAsSaved) {
  TSearchMask mask;
  mask.SearchText = "(iphone,ipad) -defekt";
  mask.IncludeDescription = true;
  mask.Tippfehler = true;
  mask.CategoryId = 9355;
  mask.CategoryText = "Handys & Smartphones";
  mask.FreeShipping = mask.PayPal = mask.LocalPickUpOnly = mask.TopRatedSellerOnly = mask.BestOfferOnly = true;
  mask.ExcludeSeller = "händler_1;händler_2";
  mask.ItemCondition = 2;
  mask.ItemType = 1;
  mask.SellerBusinessType = 2;
  mask.BidRange = 9;
  mask.EndDate = 15;
  mask.EndTimeFrom = platform::EncodeDateTime(2026, 12, 24, 18, 30);
  mask.EndTimeTo = platform::EncodeDateTime(2026, 12, 31, 23, 59, 59);
  mask.MaxDistance = "50";
  mask.LocatedIn = true;
  mask.Plattform = 12;
  mask.CountryText = CountryLabel(3);
  const TSearchMask loaded = RoundTrip(mask);
  EXPECT_EQ(loaded.SearchText, mask.SearchText);
  EXPECT_TRUE(loaded.IncludeDescription && loaded.Tippfehler);
  EXPECT_EQ(loaded.CategoryId, 9355);
  EXPECT_EQ(loaded.CategoryText, "Handys & Smartphones");
  EXPECT_TRUE(loaded.FreeShipping && loaded.PayPal && loaded.LocalPickUpOnly && loaded.TopRatedSellerOnly &&
              loaded.BestOfferOnly);
  // Seller was never set and AvailableIn was never checked, so both come back empty or false.
  EXPECT_EQ(loaded.Seller, "");
  EXPECT_EQ(loaded.ExcludeSeller, "händler_1;händler_2");
  EXPECT_EQ(loaded.ItemCondition, 2);
  EXPECT_EQ(loaded.ItemType, 1);
  EXPECT_EQ(loaded.SellerBusinessType, 2);
  EXPECT_EQ(loaded.BidRange, 9);
  EXPECT_EQ(loaded.EndDate, 15);
  EXPECT_EQ(loaded.EndTimeFrom, mask.EndTimeFrom);
  EXPECT_EQ(loaded.EndTimeTo, mask.EndTimeTo);
  EXPECT_EQ(loaded.MaxDistance, "50");
  EXPECT_TRUE(loaded.LocatedIn);
  EXPECT_FALSE(loaded.AvailableIn);
  EXPECT_EQ(loaded.Plattform, 12);
  EXPECT_EQ(loaded.CountryText, CountryLabel(3));
  // The country is stored as its list position: label 3 goes in as the integer 3 and comes back as
  // the same label.
  EXPECT_EQ(Stored("Country"), QVariant(3));
  EXPECT_EQ(Stored("Txt"), QVariant("Test"));
}

// A default mask has no end times. Both are stored as null rather than as a zero date, and both
// load back as 0.
TEST_F(SavedSearch, EmptyEndTimesAreNullAndComeBackEmpty) {
  const TSearchMask loaded = RoundTrip(TSearchMask{});
  EXPECT_FALSE(Stored("EndTimeFrom").isValid());
  EXPECT_EQ(loaded.EndTimeFrom, 0);
  EXPECT_EQ(loaded.EndTimeTo, 0);
}

TEST_F(SavedSearch, LoadingReplacesTheWholeMask) {
  const TSearchMask saved;
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, saved, false, "leer", kGerman), "");
  const QString id = dm.QrySearches.Value("Id").toString();
  TSearchMask mask;
  mask.SearchText = "alt";
  mask.PriceMax = "5";
  mask.Seller = "jemand";
  // The saved search is empty, and loading it clears the keywords, price and seller the mask held
  // before. Loading therefore replaces the whole mask rather than merging into it.
  ASSERT_TRUE(LoadSearchFromRecord(dm.QrySearches, id, mask, kGerman));
  EXPECT_EQ(mask.SearchText, "");
  EXPECT_EQ(mask.PriceMax, "");
  EXPECT_EQ(mask.Seller, "");
}

// When both location boxes are checked, only AvailableIn survives the round trip.
TEST_F(SavedSearch, BothLocationBoxesCheckedComeBackAsAvailabilityOnly) {
  TSearchMask mask;
  mask.LocatedIn = mask.AvailableIn = true;
  const TSearchMask loaded = RoundTrip(mask);
  EXPECT_FALSE(loaded.LocatedIn);
  EXPECT_TRUE(loaded.AvailableIn);
}

// A well-formed id that matches no row makes the load return false and leaves the mask untouched.
TEST_F(SavedSearch, AnUnknownIdLeavesTheMaskAlone) {
  TSearchMask mask;
  mask.SearchText = "bleibt";
  EXPECT_FALSE(LoadSearchFromRecord(dm.QrySearches, "{00000000-0000-0000-0000-000000000000}", mask, kGerman));
  EXPECT_EQ(mask.SearchText, "bleibt");
}

// Overwriting (third argument true) updates the current row. The Id and stored name stay as they
// were, even though another name is passed; only the search fields and the date change.
TEST_F(SavedSearch, OverwritingKeepsTheNameAndIdAndRenewsTheDate) {
  TSearchMask mask;
  mask.SearchText = "alt";
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, mask, false, "Mein Name", kGerman), "");
  const QString id = Stored("Id").toString();
  dm.QrySearches.Edit();
  // The date is set to an old value and posted, so the renewed date is sure to be later than the
  // moment taken before the second save.
  dm.QrySearches.SetValue("Datum", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
  dm.QrySearches.Post();
  mask.SearchText = "neu";
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, mask, true, "anderer Name", kGerman), "");
  EXPECT_EQ(dm.QrySearches.RecordCount(), 1);
  EXPECT_EQ(Stored("Id").toString(), id);
  EXPECT_EQ(Stored("Txt").toString(), "Mein Name");
  EXPECT_EQ(Stored("SearchText").toString(), "neu");
  EXPECT_GE(Stored("Datum").toDateTime(), before);
}

// Names are not unique. Two saves under one name make two rows, which differ in their first
// column.
TEST_F(SavedSearch, TwoSearchesWithOneNameStaySeparateRows) {
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, TSearchMask{}, false, "Gleich", kGerman), "");
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, TSearchMask{}, false, "Gleich", kGerman), "");
  ASSERT_EQ(dm.QrySearches.RecordCount(), 2);
  EXPECT_NE(dm.QrySearches.Value(0, 0), dm.QrySearches.Value(1, 0));
}

// The name is cut to 50 characters and the keywords to 350, the width of the SearchText column.
TEST_F(SavedSearch, LongNamesAndKeywordsAreCutToTheirColumns) {
  TSearchMask mask;
  mask.SearchText = QString(400, 'k');
  ASSERT_EQ(SaveSearchToRecord(dm.QrySearches, mask, false, QString(60, 'n'), kGerman), "");
  EXPECT_EQ(Stored("Txt").toString().size(), 50);
  EXPECT_EQ(Stored("SearchText").toString().size(), 350);
}

struct CategoryCase {
  const char* name;
  const char* text;
  int id;
  int expectedPosition;
  size_t expectedItems;
};

class CategoryBox : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CategoryBox, SelectsTheStoredCategoryOrAppendsIt) {
  const CategoryCase& c = GetParam();
  std::vector<TCategoryBoxItem> items{{"Alle", 0}, {"Auto & Motorrad", 9800}, {"Computer", 58058}};
  // SelectCategoryItem returns the position of the item with the stored name. When the box lacks
  // that item, it appends one at the end, so the box can always show the saved category.
  EXPECT_EQ(SelectCategoryItem(items, QString::fromUtf8(c.text), c.id), c.expectedPosition);
  ASSERT_EQ(items.size(), c.expectedItems);
  EXPECT_EQ(items[c.expectedPosition].Name, QString::fromUtf8(c.text));
}

// "Notebooks & Netbooks" is not among the three items, so it is appended at position 3 and the
// list grows to 4.
INSTANTIATE_TEST_SUITE_P(
    Categories, CategoryBox,
    ::testing::Values(CategoryCase{"Present", "Computer", 58058, 2, 3}, CategoryCase{"All", "Alle", 0, 0, 3},
                      CategoryCase{"NotInTheBox", "Notebooks & Netbooks", 175672, 3, 4}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

// The appended item carries the stored category number, 175672.
TEST(CategoryBoxAppend, KeepsTheStoredNumber) {
  std::vector<TCategoryBoxItem> items{{"Alle", 0}};
  SelectCategoryItem(items, "Notebooks", 175672);
  EXPECT_EQ(items.back().Id, 175672);
}

}  // namespace
