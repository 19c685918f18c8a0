#pragma once

#include <QString>

// The countries of the "Land" box, used for the location filters. Each entry
// reads "Deutschland (DE)": the German name and the two-letter code. Position
// 0 is the default; a position outside the list yields an empty text.

int CountryCount();

QString CountryLabel(int position);

// The two-letter code of an entry text of the "Land" box; "DE" for an empty
// text (no country chosen).
QString GetCountryCode(const QString& countryText);
