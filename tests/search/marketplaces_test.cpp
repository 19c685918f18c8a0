/*
 * Checks the table of 18 eBay sites. Each position has a label such as "eBay.de (Deutschland)", a
 * global ID, and a site suffix taken from the label's web domain. GlobalIdFromLabel derives the ID
 * from a label alone, and GetSiteDomain turns a suffix into a host name. Positions outside the
 * table give empty texts.
 */
#include "search/marketplaces.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(Marketplaces, ListsTheEighteenSitesWithTheirGlobalIds)
{
    const char* const globalIds[] = {
        "EBAY-DE", "EBAY-AT", "EBAY-NLBE", "EBAY-ENCA", "EBAY-CH", "EBAY-GB",
        "EBAY-US", "EBAY-AU", "EBAY-HK",   "EBAY-MY",   "EBAY-SG", "EBAY-ES",
        "EBAY-FR", "EBAY-IN", "EBAY-IT",   "EBAY-NL",   "EBAY-PH", "EBAY-PL",
    };
    // Asserted first, so the loop cannot index globalIds past its 18 entries.
    ASSERT_EQ(MarketplaceCount(), 18);
    for (int position = 0; position < MarketplaceCount(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(MarketplaceGlobalId(position), QString::fromUtf8(globalIds[position]));
        // The label rule yields the same ID, also for the eight replaced domains.
        EXPECT_EQ(GlobalIdFromLabel(MarketplaceLabel(position)), MarketplaceGlobalId(position));
    }
}

TEST(Marketplaces, DeriveLabelSuffixAndDomainFromTheWebDomain)
{
    const struct
    {
        int position;
        const char* label;
        const char* suffix;
        const char* domain;
    } cases[] = {
        {0, "eBay.de (Deutschland)", ".de", "ebay.de"},
        {1, "eBay.at (Österreich)", ".at", "ebay.at"},
        {2, "eBay.be (Belgien)", ".be", "benl.ebay.be"},
        {3, "eBay.ca (Kanada)", ".ca", "ebay.ca"},
        {5, "eBay.co.uk (Großbritannien)", ".co.uk", "ebay.co.uk"},
        {6, "eBay.com (USA)", ".com", "ebay.com"},
        {8, "eBay.com.hk (HongKong)", ".com.hk", "ebay.com.hk"},
        {16, "eBay.ph (Phillipinen)", ".ph", "ebay.ph"},
        {17, "eBay.pl (Polen)", ".pl", "ebay.pl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MarketplaceLabel(c.position), QString::fromUtf8(c.label));
        EXPECT_EQ(MarketplaceSiteSuffix(c.position), QString::fromUtf8(c.suffix));
        // GetSiteDomain puts "ebay" before the suffix, except for Belgium, whose host is
        // benl.ebay.be. The suffix keeps every dotted part, as in .co.uk and .com.hk.
        EXPECT_EQ(GetSiteDomain(MarketplaceSiteSuffix(c.position)), QString::fromUtf8(c.domain));
    }
}

TEST(Marketplaces, UnknownPositionYieldsEmptyTexts)
{
    // -1, one past the end and a far larger value all count as unknown.
    for (const int position : {-1, 18, 1000}) {
        SCOPED_TRACE(position);
        EXPECT_TRUE(MarketplaceLabel(position).isEmpty());
        EXPECT_TRUE(MarketplaceGlobalId(position).isEmpty());
        EXPECT_TRUE(MarketplaceSiteSuffix(position).isEmpty());
    }
}

TEST(GlobalIdFromLabel, ReplacesDomainsWithoutRegardToCase)
{
    // Case is ignored and no parenthesis is needed; .be maps to EBAY-NLBE, as in the table.
    EXPECT_EQ(GlobalIdFromLabel(QStringLiteral("EBAY.CO.UK (x)")), QStringLiteral("EBAY-GB"));
    EXPECT_EQ(GlobalIdFromLabel(QStringLiteral("ebay.com.au")), QStringLiteral("EBAY-AU"));
    EXPECT_EQ(GlobalIdFromLabel(QStringLiteral("eBay.be (Belgien)")), QStringLiteral("EBAY-NLBE"));
    // A domain of its own stays as the rule spells it.
    EXPECT_EQ(GlobalIdFromLabel(QStringLiteral("eBay.se (Schweden)")), QStringLiteral("EBAY-SE"));
}

TEST(GetSiteDomain, LowerCasesTheSuffixAndKnowsTheBelgianHost)
{
    // The suffix is lower-cased before the host is built, .BE included.
    EXPECT_EQ(GetSiteDomain(QStringLiteral(".Co.UK")), QStringLiteral("ebay.co.uk"));
    EXPECT_EQ(GetSiteDomain(QStringLiteral(".BE")), QStringLiteral("benl.ebay.be"));
    EXPECT_EQ(GetSiteDomain(QStringLiteral(".de")), QStringLiteral("ebay.de"));
}

} // namespace
