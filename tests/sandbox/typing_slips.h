// Recognising a typing slip between two words, for the tests of deliberately misspelled titles.
#pragma once

#include <string_view>
#include <utility>

namespace sandbox::testing {

// One slip of the fingers turns `intended` into `typed`: two neighbouring letters swapped, a letter
// doubled or added, left out or replaced.
inline bool OneSlipAway(std::string_view intended, std::string_view typed) {
  std::string_view a = intended, b = typed;
  if (a == b) return false;
  if (a.size() == b.size()) {
    size_t i = 0;
    while (a[i] == b[i]) ++i;
    return a.substr(i + 1) == b.substr(i + 1) ||
           (i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
            a.substr(i + 2) == b.substr(i + 2));
  }
  if (a.size() + 1 == b.size()) std::swap(a, b);
  if (b.size() + 1 != a.size()) return false;
  size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  return a.substr(i + 1) == b.substr(i);
}

}  // namespace sandbox::testing
