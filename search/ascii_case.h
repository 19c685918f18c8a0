#pragma once

#include <QString>

// Case changes that touch only the letters A to Z: umlauts, ß and every
// other character stay as they are. eBay identifiers and our key tables
// rely on exactly this, so QString::toLower/toUpper must not be used here.
QString AsciiToLower(QString text);
QString AsciiToUpper(QString text);
