// Countries of the sandbox's sellers: names for location texts, postal code formats and cities.
#pragma once

#include <string_view>
#include <vector>

namespace sandbox {

struct City {
  std::string_view Name;
  std::string_view PostalPrefix;  // the first characters of the city's postal codes
};

struct Country {
  std::string_view Code;
  std::string_view GermanName;
  std::string_view EnglishName;
  // Formats of a postal code: '9' a digit, 'A' a letter, anything else itself. Empty: the
  // country has no postal codes.
  std::vector<std::string_view> PostalFormats;
  std::vector<City> Cities;
};

// nullptr for a code the sandbox does not know.
const Country* FindCountry(std::string_view code);

// Countries in Europe, for listings that ship Europe-wide.
bool IsEuropean(std::string_view code);

}  // namespace sandbox
