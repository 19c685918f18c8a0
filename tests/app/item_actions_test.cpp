/*
 * Tests the helpers behind the actions on a result row: the web addresses built from a site domain
 * and raw values, reading the domain back from a listing address, the scheme check for shop
 * addresses, the rule that picks the rows to act on, the CR LF clipboard text, the mail subject,
 * body and mailto address with its splitting under a length limit, and which actions are enabled.
 * Most groups are value-parameterized: a case struct with a Name, a TestWithParam fixture, one
 * TEST_P and an instantiation named through CaseName. The expectations are exact strings, so any
 * change to a builder's output format must be mirrored here.
 */
#include <gtest/gtest.h>

#include <QUrlQuery>
#include <string>

#include "app/core/item_actions.h"
#include "search/marketplaces.h"

namespace {

// GoogleTest appends the returned text to the test name, so each Name must be unique in its suite
// and hold only letters, digits and underscores.
template <class T>
std::string CaseName(const testing::TestParamInfo<T>& info) {
  return info.param.Name;
}

// ---- Web addresses --------------------------------------------------------------------------

struct TAddressCase {
  const char* Name;
  // A captureless lambda converts to this function pointer, so each case binds its own builder and
  // fixed values and only the domain comes from the table.
  QString (*Build)(const QString& domain);
  const char* Domain;
  // Compared as a whole string, so the query parameters must appear in exactly this order.
  const char* Expected;
};

class ItemAddress : public testing::TestWithParam<TAddressCase> {};

TEST_P(ItemAddress, PutsTheValuesAfterTheFixedHost) {
  // Converting to std::string lets a failure print both addresses as readable text.
  EXPECT_EQ(GetParam().Build(QString::fromUtf8(GetParam().Domain)).toStdString(), GetParam().Expected);
}

// The ampersand cases expect the values inserted as they are, not percent-encoded; "ebay.co.uk"
// shows that a domain of several labels gets its host label prefixed the same way.
INSTANTIATE_TEST_SUITE_P(
    ItemActions, ItemAddress,
    testing::Values(
        TAddressCase{"ListingPage", [](const QString& d) { return ListingPageUrl(d, "123456789012"); }, "ebay.de",
                     "https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=123456789012"},
        TAddressCase{"FeedbackProfileAsSeller",
                     [](const QString& d) { return FeedbackProfileUrl(d, "moebel-max", "4711"); }, "ebay.de",
                     "https://feedback.ebay.de/ws/eBayISAPI.dll?ViewFeedback&userid=moebel-max&iid=4711&ftab=FeedbackAsSeller"},
        TAddressCase{"BidHistory", [](const QString& d) { return BidHistoryUrl(d, "4711"); }, "ebay.at",
                     "https://offer.ebay.at/ws/eBayISAPI.dll?ViewBids&item=4711"},
        TAddressCase{"SellerListings", [](const QString& d) { return SellerListingsUrl(d, "moebel-max"); }, "ebay.de",
                     "https://www.ebay.de/sch/moebel-max/m.html"},
        TAddressCase{"SellerNameWithAmpersandInsertedUnchanged",
                     [](const QString& d) { return SellerListingsUrl(d, "hans&grete"); }, "ebay.de",
                     "https://www.ebay.de/sch/hans&grete/m.html"},
        TAddressCase{"FeedbackWithAmpersandInName",
                     [](const QString& d) { return FeedbackProfileUrl(d, "a&b=c", "1"); }, "ebay.de",
                     "https://feedback.ebay.de/ws/eBayISAPI.dll?ViewFeedback&userid=a&b=c&iid=1&ftab=FeedbackAsSeller"},
        TAddressCase{"TwoPartDomain", [](const QString& d) { return ListingPageUrl(d, "9"); }, "ebay.co.uk",
                     "https://cgi.ebay.co.uk/ws/eBayISAPI.dll?ViewItem&item=9"}),
    CaseName<TAddressCase>);

// A listing the agent kept has only its address: the bid history's site is read back from it.
TEST(ItemActions, SiteDomainIsReadBackFromAListingPageAddressOnly) {
  // The third domain comes from GetSiteDomain, so whatever domain the Belgian marketplace maps to
  // must also round-trip through a listing address.
  for (const QString& domain : {QStringLiteral("ebay.de"), QStringLiteral("ebay.co.uk"), GetSiteDomain(QStringLiteral(".be"))})
    EXPECT_EQ(SiteDomainOfListingPage(ListingPageUrl(domain, "1")), domain);
  // Each input must give an empty string: another host and path, plain http, an empty domain,
  // another host label, empty text and text that is no address; streaming `other` names the
  // failing input.
  for (const char* other : {"https://www.ebay.de/itm/1", "http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=1",
                            "https://cgi./ws", "https://offer.ebay.de/x", "", "kein Link"})
    EXPECT_EQ(SiteDomainOfListingPage(QString::fromUtf8(other)), QString()) << other;
}

TEST(ItemActions, BelgianMarketplaceUsesItsSpecialDomainAfterEveryLabel) {
  const QString domain = GetSiteDomain(QStringLiteral(".be"));
  // ASSERT rather than EXPECT, so the host checks below are not run when the domain has the wrong
  // form.
  ASSERT_FALSE(domain.startsWith(QLatin1String("ebay.be")));  // the Dutch-language Belgian site's own host
  // WebAddress parses the built string into a QUrl, so the host checked is the one a browser would
  // contact.
  EXPECT_EQ(WebAddress(ListingPageUrl(domain, "1")).host(), "cgi." + domain);
  EXPECT_EQ(WebAddress(BidHistoryUrl(domain, "1")).host(), "offer." + domain);
  EXPECT_EQ(WebAddress(FeedbackProfileUrl(domain, "s", "1")).host(), "feedback." + domain);
  EXPECT_EQ(WebAddress(SellerListingsUrl(domain, "s")).host(), "www." + domain);
}

struct TForeignValueCase {
  const char* Name;
  const char* Value;
};

class ItemAddressHost : public testing::TestWithParam<TForeignValueCase> {};

// The same value goes into every value slot of three builders, and the parsed host must still be
// the fixed one of that builder.
TEST_P(ItemAddressHost, NoValueLeadsToAnotherSite) {
  const QString value = QString::fromUtf8(GetParam().Value);
  // A value with '@', leading slashes, backslashes or a whole address could otherwise be read as
  // user info or as a new authority.
  EXPECT_EQ(WebAddress(SellerListingsUrl("ebay.de", value)).host().toStdString(), "www.ebay.de");
  EXPECT_EQ(WebAddress(FeedbackProfileUrl("ebay.de", value, value)).host().toStdString(), "feedback.ebay.de");
  EXPECT_EQ(WebAddress(ListingPageUrl("ebay.de", value)).host().toStdString(), "cgi.ebay.de");
}

INSTANTIATE_TEST_SUITE_P(ItemActions, ItemAddressHost,
                         testing::Values(TForeignValueCase{"AtSign", "x@evil.example"},
                                         TForeignValueCase{"DoubleSlash", "//evil.example/"},
                                         TForeignValueCase{"Backslashes", "\\\\evil.example"},
                                         TForeignValueCase{"FullAddress", "https://evil.example/"}),
                         CaseName<TForeignValueCase>);

// The '&' must still be present, unencoded, after WebAddress parses the text and toString renders
// it again.
TEST(ItemActions, AmpersandInSellerNameSurvivesTheHandOver) {
  const QUrl url = WebAddress(SellerListingsUrl("ebay.de", "hans&grete"));
  EXPECT_EQ(url.toString().toStdString(), "https://www.ebay.de/sch/hans&grete/m.html");
}

// ---- Shop address ---------------------------------------------------------------------------

struct TShopCase {
  const char* Name;
  const char* StoreUrl;
  // Whether IsWebShopAddress is expected to accept the text.
  bool Opened;
};

class ShopAddress : public testing::TestWithParam<TShopCase> {};

TEST_P(ShopAddress, OnlyWebAddressesAreOpened) {
  EXPECT_EQ(IsWebShopAddress(QString::fromUtf8(GetParam().StoreUrl)), GetParam().Opened);
}

// Only http and https with a host are accepted, with the scheme compared without regard to case; a
// missing scheme, another scheme or an empty host is rejected.
INSTANTIATE_TEST_SUITE_P(ItemActions, ShopAddress,
                         testing::Values(TShopCase{"Https", "https://stores.ebay.de/moebel-max", true},
                                         TShopCase{"Http", "http://stores.ebay.de/moebel-max", true},
                                         TShopCase{"UpperCaseScheme", "HTTP://stores.ebay.de/x", true},
                                         TShopCase{"Empty", "", false},
                                         TShopCase{"FileAddress", "file:///etc/passwd", false},
                                         TShopCase{"JavaScript", "javascript:alert(1)", false},
                                         TShopCase{"Ftp", "ftp://stores.ebay.de/x", false},
                                         TShopCase{"NoScheme", "stores.ebay.de/moebel-max", false},
                                         TShopCase{"SchemeWithoutHost", "http:///x", false}),
                         CaseName<TShopCase>);

// ---- Selection rule -------------------------------------------------------------------------

struct TSelectionCase {
  const char* Name;
  // Row numbers in the order the user selected them.
  QList<int> Selected;
  // -1 means no row has the focus.
  int Focused;
  QList<int> Rows;
  // Whether the focused row is also to be marked selected.
  bool SelectFocused;
};

class SelectionRule : public testing::TestWithParam<TSelectionCase> {};

TEST_P(SelectionRule, PicksTheRowsToProcess) {
  // The selected rows are kept in their given order, not sorted: {9, 3, 5} with focus 4 gives {9,
  // 3, 5} and false, while {} with focus 4 gives {4} and true, and {} with -1 gives nothing.
  const TItemSelection selection = ApplySelectionRule(GetParam().Selected, GetParam().Focused);
  EXPECT_EQ(selection.Rows, GetParam().Rows);
  EXPECT_EQ(selection.SelectFocused, GetParam().SelectFocused);
}

INSTANTIATE_TEST_SUITE_P(ItemActions, SelectionRule,
                         testing::Values(TSelectionCase{"ThreeSelectedInSelectionOrder", {9, 3, 5}, 4, {9, 3, 5}, false},
                                         TSelectionCase{"NoneSelectedFocusedRowTaken", {}, 4, {4}, true},
                                         TSelectionCase{"NoneSelectedNoneFocused", {}, -1, {}, false},
                                         TSelectionCase{"SelectedWithoutFocus", {2}, -1, {2}, false}),
                         CaseName<TSelectionCase>);

// ---- Clipboard lines ------------------------------------------------------------------------

struct TJoinCase {
  const char* Name;
  QStringList Lines;
  const char* Text;
};

class CopiedLines : public testing::TestWithParam<TJoinCase> {};

// Every line gets a terminator, the last as well, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// list gives empty text.
TEST_P(CopiedLines, EndEveryLineWithCrLf) {
  EXPECT_EQ(JoinLinesCrLf(GetParam().Lines).toStdString(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(ItemActions, CopiedLines,
                         testing::Values(TJoinCase{"None", {}, ""}, TJoinCase{"One", {"a"}, "a\r\n"},
                                         TJoinCase{"Three", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"}),
                         CaseName<TJoinCase>);

// ---- Mail -----------------------------------------------------------------------------------

const TMailEntry kLamp{QStringLiteral("Stehlampe Messing"), QStringLiteral("https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=3")};
// Umlauts and '&' in the title exercise the percent-encoding of the mailto address.
const TMailEntry kChair{QStringLiteral("Stuhl für Küche & Bad"), QStringLiteral("https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=5")};

TEST(ItemActions, MailForOneListingHasTheSingularSubjectWithTitle) {
  // Only a single listing puts its title after the colon of the subject.
  EXPECT_EQ(ListingMailSubject({kLamp}).toStdString(), "Interessantes Angebot gefunden: Stehlampe Messing");
  // The expected body separates lines with a bare CR, while the encoded address below carries
  // %0D%0A for each break; each entry is its title, then its address in angle brackets, then a
  // blank line, before the greeting and the "-- " signature.
  EXPECT_EQ(ListingMailBody({kLamp}).toStdString(),
            "Hallo,\r\rich habe ein interessantes Angebot gefunden:\r\r"
            "Stehlampe Messing\r<https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=3>\r\r"
            "Gruß\r\r-- \rpowered by Virelo, dem blitzschnellen eBay-Suchtool - https://www.virelo.de");
}

TEST(ItemActions, MailForSeveralListingsHasThePluralSubjectAndEveryEntry) {
  // With several listings the subject names no title.
  EXPECT_EQ(ListingMailSubject({kLamp, kChair}).toStdString(), "Interessante Angebote gefunden");
  EXPECT_EQ(ListingMailBody({kLamp, kChair}).toStdString(),
            "Hallo,\r\rich habe einige interessante Angebote gefunden:\r\r"
            "Stehlampe Messing\r<https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=3>\r\r"
            "Stuhl für Küche & Bad\r<https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=5>\r\r"
            "Gruß\r\r-- \rpowered by Virelo, dem blitzschnellen eBay-Suchtool - https://www.virelo.de");
}

TEST(ItemActions, MailAddressCarriesSubjectAndBodyEncoded) {
  const QUrl url = ListingMailUrl({kChair});
  EXPECT_EQ(url.scheme().toStdString(), "mailto");
  EXPECT_TRUE(url.path().isEmpty());  // no recipient: the user adds it
  const std::string encoded = url.toString(QUrl::FullyEncoded).toStdString();
  // rfind with position 0 tests for a prefix: subject before body, UTF-8 bytes percent-encoded and
  // the title's '&' as %26.
  EXPECT_EQ(encoded.rfind("mailto:?subject=Interessantes%20Angebot%20gefunden%3A%20Stuhl%20f%C3%BCr%20K%C3%BCche%20%26%20Bad&body=Hallo%2C%0D%0A%0D%0Aich%20habe",
                          0),
            0u)
      << encoded;
  // The end of the last address, the greeting and the signature line, whose "-- " keeps its
  // trailing space.
  EXPECT_NE(encoded.find("%3E%0D%0A%0D%0AGru%C3%9F%0D%0A%0D%0A--%20%0D%0Apowered%20by%20Virelo"), std::string::npos) << encoded;
  // The "&" of the title and of the address stays inside its field.
  const QUrlQuery query(url);
  // Exactly two items show that neither the title's '&' nor the one inside the listing address
  // split the query.
  EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
            "Interessantes Angebot gefunden: Stuhl für Küche & Bad");
}

TEST(ItemActions, ManyListingsAreSharedOutToAsFewMailsAsTheAddressLimitAllows) {
  QList<TMailEntry> entries;
  for (int i = 0; i < 40; ++i)
    entries.append({QStringLiteral("Stuhl für Küche & Bad %1").arg(i),
                    QStringLiteral("https://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item=%1").arg(i)});
  // The limit applies to the length of the encoded mailto address.
  constexpr qsizetype kLimit = 2000;
  const QList<QList<TMailEntry>> mails = SplitIntoMails(entries, kLimit);
  // More than two mails means a mail in the middle is checked against both of its neighbours.
  ASSERT_GT(mails.size(), 2);
  QStringList titles;
  for (qsizetype m = 0; m < mails.size(); ++m) {
    EXPECT_LE(ListingMailUrl(mails[m]).toEncoded().size(), kLimit) << "mail " << m;
    // Packing must be greedy: adding the next mail's first entry to this mail would have to exceed
    // the limit.
    if (m + 1 < mails.size()) {
      QList<TMailEntry> fuller = mails[m];
      fuller.append(mails[m + 1].front());
      EXPECT_GT(ListingMailUrl(fuller).toEncoded().size(), kLimit) << "mail " << m << " had room for one more";
    }
    for (const TMailEntry& entry : mails[m]) titles << entry.Title;
  }
  QStringList expected;
  for (const TMailEntry& entry : entries) expected << entry.Title;
  // All titles in their original order prove that no entry is lost, repeated or reordered across
  // the mails.
  EXPECT_EQ(titles, expected);
  EXPECT_EQ(SplitIntoMails(entries.mid(0, 3), kLimit).size(), 1);
  // A title of 2000 characters cannot fit in any address under the limit, so no mail is expected
  // at all.
  EXPECT_TRUE(SplitIntoMails({{QString(kLimit, u'x'), QStringLiteral("https://cgi.ebay.de/")}}, kLimit).isEmpty())
      << "a listing alone over the limit";
}

// ---- Availability ---------------------------------------------------------------------------

struct TStateCase {
  const char* Name;
  bool Idle;
  bool HasRow;
  std::optional<std::string> StoreUrl;
  std::optional<int> BidCount;
  TItemActionStates Expected;
};

class ItemActionAvailability : public testing::TestWithParam<TStateCase> {};

TEST_P(ItemActionAvailability, FollowsIdleStateAndCurrentRow) {
  TResultRow row;
  row.Nr = "1";
  row.StoreURL = GetParam().StoreUrl;
  row.BidCount = GetParam().BidCount;
  // A null pointer stands for no focused row.
  const TItemActionStates s = ItemActionStates(GetParam().Idle, GetParam().HasRow ? &row : nullptr);
  const TItemActionStates& e = GetParam().Expected;
  // The flags are compared one by one so that a failure names the action.
  EXPECT_EQ(s.OpenAuction, e.OpenAuction);
  EXPECT_EQ(s.OpenArtikel, e.OpenArtikel);
  EXPECT_EQ(s.OpenBewertungen, e.OpenBewertungen);
  EXPECT_EQ(s.Copy, e.Copy);
  EXPECT_EQ(s.MailURLs, e.MailURLs);
  EXPECT_EQ(s.OpenShop, e.OpenShop);
  EXPECT_EQ(s.OpenGebotsuebersicht, e.OpenGebotsuebersicht);
}

// Positions follow the flag order, as the cases show: the sixth is the shop and the seventh the
// bid history.
constexpr TItemActionStates kAllOn{true, true, true, true, true, true, true};
// Value-initialized, so every flag is false.
constexpr TItemActionStates kAllOff{};
constexpr TItemActionStates kNoShop{true, true, true, true, true, false, true};
constexpr TItemActionStates kNoBids{true, true, true, true, true, true, false};

// A missing or empty store address switches off only the shop, and a missing or zero bid count
// only the bid history; a busy program or a missing row switches off every action.
INSTANTIATE_TEST_SUITE_P(
    ItemActions, ItemActionAvailability,
    testing::Values(TStateCase{"ReadyWithShopAndBids", true, true, "https://stores.ebay.de/x", 2, kAllOn},
                    TStateCase{"NoStoreUrl", true, true, std::nullopt, 2, kNoShop},
                    TStateCase{"EmptyStoreUrl", true, true, "", 2, kNoShop},
                    TStateCase{"NoBids", true, true, "https://stores.ebay.de/x", std::nullopt, kNoBids},
                    TStateCase{"ZeroBids", true, true, "https://stores.ebay.de/x", 0, kNoBids},
                    TStateCase{"BusyDisablesEverything", false, true, "https://stores.ebay.de/x", 2, kAllOff},
                    TStateCase{"NoFocusedRow", true, false, "https://stores.ebay.de/x", 2, kAllOff}),
    CaseName<TStateCase>);

}  // namespace
