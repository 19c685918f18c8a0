/*
 * Holds the fixed table of eBay marketplaces in the order of the selection box and derives box
 * labels, Global IDs, site suffixes and web domains from it. Lookups by position go through one
 * bounds check, which yields empty texts outside the table. The label functions parse the label
 * text itself rather than using a position.
 */
#include "search/marketplaces.h"

#include "search/ascii_case.h"

#include <string_view>

namespace {

struct Marketplace
{
    std::string_view domain;      // as shown in the label
    std::string_view countryName; // German, shown in parentheses
    std::string_view globalId;
};

constexpr Marketplace kMarketplaces[] = {
    {"eBay.de", "Deutschland", "EBAY-DE"},
    {"eBay.at", "Österreich", "EBAY-AT"},
    {"eBay.be", "Belgien", "EBAY-NLBE"},
    {"eBay.ca", "Kanada", "EBAY-ENCA"},
    {"eBay.ch", "Schweiz", "EBAY-CH"},
    {"eBay.co.uk", "Großbritannien", "EBAY-GB"},
    {"eBay.com", "USA", "EBAY-US"},
    {"eBay.com.au", "Australien", "EBAY-AU"},
    {"eBay.com.hk", "HongKong", "EBAY-HK"},
    {"eBay.com.my", "Malaysia", "EBAY-MY"},
    {"eBay.com.sg", "Singapur", "EBAY-SG"},
    {"eBay.es", "Spanien", "EBAY-ES"},
    {"eBay.fr", "Frankreich", "EBAY-FR"},
    {"eBay.in", "Indien", "EBAY-IN"},
    {"eBay.it", "Italien", "EBAY-IT"},
    {"eBay.nl", "Niederlande", "EBAY-NL"},
    {"eBay.ph", "Phillipinen", "EBAY-PH"},
    {"eBay.pl", "Polen", "EBAY-PL"},
};

constexpr qsizetype kBrandLength = 4; // "eBay"
constexpr QStringView kLabelNameStart = u" (";
constexpr QStringView kBelgianSuffix = u".be";
constexpr QStringView kBelgianDutchHost = u"benl.ebay.be";

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const Marketplace* MarketplaceAt(int position)
{
    // Positions outside the table give null, which the callers turn into empty texts.
    if (position < 0 || position >= MarketplaceCount())
        return nullptr;
    return &kMarketplaces[position];
}

QString CutBeforeName(const QString& text)
{
    const qsizetype cut = text.indexOf(kLabelNameStart);
    return cut < 0 ? text : text.left(cut);
}

// The Global ID as the domain spells it, e.g. "EBAY-CO-UK".
QString DomainGlobalId(const QString& domainText)
{
    return AsciiToUpper(domainText).replace(u'.', u'-');
}

} // namespace

int MarketplaceCount()
{
    return static_cast<int>(std::size(kMarketplaces));
}

QString MarketplaceLabel(int position)
{
    const Marketplace* marketplace = MarketplaceAt(position);
    if (!marketplace)
        return {};
    return FromUtf8(marketplace->domain) + kLabelNameStart.toString() + FromUtf8(marketplace->countryName) + u')';
}

QString MarketplaceGlobalId(int position)
{
    const Marketplace* marketplace = MarketplaceAt(position);
    return marketplace ? FromUtf8(marketplace->globalId) : QString();
}

QString MarketplaceSiteSuffix(int position)
{
    return SiteSuffixFromLabel(MarketplaceLabel(position));
}

QString GlobalIdFromLabel(const QString& label)
{
    // For "eBay.co.uk (Großbritannien)" the cut domain becomes "EBAY-CO-UK". That matches the
    // row's domain in the same form and yields "EBAY-GB"; a label that matches no row returns the
    // derived form as it is.
    const QString fromDomain = DomainGlobalId(CutBeforeName(label));
    for (const Marketplace& marketplace : kMarketplaces) {
        if (fromDomain.compare(DomainGlobalId(FromUtf8(marketplace.domain)), Qt::CaseInsensitive) == 0)
            return FromUtf8(marketplace.globalId);
    }
    return fromDomain;
}

QString SiteSuffixFromLabel(const QString& label)
{
    // From the brand's length on, "eBay.de (Deutschland)" reads ".de (Deutschland)", which the cut
    // shortens to ".de".
    return CutBeforeName(label.mid(kBrandLength));
}

QString GetSiteDomain(const QString& siteSuffix)
{
    // The Belgian suffix gets the Dutch-language host; every other suffix is lower-cased and
    // prefixed with "ebay", so ".DE" gives "ebay.de".
    if (siteSuffix.compare(kBelgianSuffix, Qt::CaseInsensitive) == 0)
        return kBelgianDutchHost.toString();
    return QStringLiteral("ebay") + AsciiToLower(siteSuffix);
}
