#pragma once

#include <QString>

// The eBay marketplaces of the "Plattform" box, in the order of the box; a
// saved search and the settings file store the position. Position 0 (the
// German marketplace) is the default. A position outside the list yields
// empty texts throughout.

int MarketplaceCount();

// "eBay.de (Deutschland)": the web domain and the German country name.
QString MarketplaceLabel(int position);

// eBay's Global ID of the marketplace, e.g. "EBAY-DE".
QString MarketplaceGlobalId(int position);

// The country part of the web domain with its leading dot, e.g. ".de".
QString MarketplaceSiteSuffix(int position);

// The Global ID for a label of the "Plattform" box: the domain upper-cased
// with its dots turned into hyphens, then mapped to the published ID for
// the marketplaces whose ID differs from their domain (".co.uk" -> EBAY-GB).
QString GlobalIdFromLabel(const QString& label);

// The site suffix of a label: from its fifth character on (after "eBay"),
// cut before the first " (".
QString SiteSuffixFromLabel(const QString& label);

// The marketplace's web domain for a site suffix, lower case ("ebay.de");
// the Belgian suffix yields the host of the Dutch-language Belgian site.
QString GetSiteDomain(const QString& siteSuffix);
