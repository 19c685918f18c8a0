/*
 * Keeps recent matches in a deque under one mutex, with the newest last.
 */
#include "sandbox/service/browse_match_cache.h"

namespace sandbox {

BrowseMatches BrowseMatchCache::Find(const std::string& key, UtcMillis now) const {
  std::lock_guard lock(mutex_);
  // The search runs from the newest entry. An entry stamped after `now` is not served.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->Key == key && now >= entry->SearchedAt && now - entry->SearchedAt < kBrowseMatchLifetime)
      return entry->Matches;
  return nullptr;
}

void BrowseMatchCache::Store(const std::string& key, BrowseMatches matches, UtcMillis now) {
  std::lock_guard lock(mutex_);
  // Replacing an equal key keeps one entry per key; the oldest entries go once the count passes
  // kBrowseMatchEntries.
  std::erase_if(entries_, [&](const Entry& entry) { return entry.Key == key; });
  entries_.push_back({key, std::move(matches), now});
  while (entries_.size() > kBrowseMatchEntries) entries_.pop_front();
}

}  // namespace sandbox
