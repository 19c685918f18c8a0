// What the program says about its maker, kept in one place: the maker line of the "Info" page, the
// contact address behind the mail links, the homepage behind the logo and the status-bar link, and
// the server that publishes the version file.
#pragma once

#include <QString>
#include <QUrl>

inline constexpr const char* kProductName = "Virelo";
inline constexpr const char* kProductDescription = "Blitzschnelle Suche bei eBay";
inline constexpr const char* kMakerName = "Virelo-Projekt";
inline constexpr const char* kLegalCopyright = "Copyright © 2026 Virelo-Projekt";
inline constexpr const char* kMakerLine = "Entwickelt und gepflegt vom Virelo-Projekt";
inline constexpr const char* kContactAddress = "kontakt@virelo.de";
inline constexpr const char* kHomepage = "https://www.virelo.de";
inline constexpr const char* kMakerServer = "https://www.virelo.de";
inline constexpr const char* kPadPath = "/pad/virelo.xml";

// The address of the version file: the maker's server, or the server that VIRELO_EBAY_BASE_URL
// names (the local sandbox in tests and demos), followed by kPadPath.
QString PadFileUrl();

// A new mail to the contact address with the subject "<product> <version>", percent-encoded.
QUrl ContactMailUrl(const QString& productName, const QString& productVersion);
