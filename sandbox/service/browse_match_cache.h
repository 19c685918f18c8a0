// The matches of recent Browse searches, so that paging through a result of 10,000 listings
// searches once and then only cuts pages, the way eBay pages through a snapshot of its index.
// An entry serves for kBrowseMatchLifetime after its search; the cache keeps the latest few
// searches. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/utc_time.h"

namespace sandbox {

inline constexpr UtcMillis kBrowseMatchLifetime = 30 * kSecond;
inline constexpr size_t kBrowseMatchEntries = 16;

using BrowseMatches = std::shared_ptr<const std::vector<uint32_t>>;

class BrowseMatchCache {
 public:
  // Nothing when no search with this key has run within the lifetime before `now`.
  BrowseMatches Find(const std::string& key, UtcMillis now) const;
  void Store(const std::string& key, BrowseMatches matches, UtcMillis now);

 private:
  struct Entry {
    std::string Key;
    BrowseMatches Matches;
    UtcMillis SearchedAt = 0;
  };
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;  // latest last
};

}  // namespace sandbox
