// The matches of recent Browse and Finding searches, so that paging through a result of 10,000
// listings searches once and then only cuts pages, the way eBay pages through a snapshot of its
// index: pages asked for side by side show the same listings in the same order. An entry serves
// for kMatchLifetime after its search; the cache keeps the latest searches (a typo search sends
// a dozen at once). Safe to use from several threads.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/utc_time.h"

namespace sandbox {

inline constexpr UtcMillis kMatchLifetime = 30 * kSecond;
inline constexpr size_t kMatchEntries = 64;

using SearchMatches = std::shared_ptr<const std::vector<uint32_t>>;

class MatchCache {
 public:
  // Nothing when no search with this key has run within the lifetime before `now`.
  SearchMatches Find(const std::string& key, UtcMillis now) const;
  void Store(const std::string& key, SearchMatches matches, UtcMillis now);

 private:
  struct Entry {
    std::string Key;
    SearchMatches Matches;
    UtcMillis SearchedAt = 0;
  };
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;  // latest last
};

}  // namespace sandbox
