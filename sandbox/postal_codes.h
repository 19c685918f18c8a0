// Postal codes: checking a buyer's code against the country's formats, making codes for sellers
// and a simple, deterministic distance between two codes for the radius search.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sandbox/random.h"

namespace sandbox {

// Letters compared without regard to case. A country without postal codes accepts one to ten
// letters and digits; an unknown country accepts nothing.
bool IsValidPostalCode(std::string_view country, std::string_view code);

// A code of the country's first format that starts with `prefix`; empty for a country without
// postal codes.
std::string MakePostalCode(std::string_view country, std::string_view prefix, Rng& rng);

// Kilometres between two codes of the same country. Each code is read as a point: its letters and
// digits, in turn, move it east and north by 90, 90, 9, 9, 0.9 ... km times their value, so codes
// with a long common beginning lie close together. Nothing for codes of different countries or an
// empty code.
std::optional<double> PostalDistanceKm(std::string_view countryA, std::string_view codeA,
                                       std::string_view countryB, std::string_view codeB);

}  // namespace sandbox
