/*
 * Keeps recent search results in one mutex-guarded deque: Store drops any older entry with the
 * same key, appends the new one at the back and trims the oldest beyond kMatchEntries, while Find
 * reads from the newest.
 */
#include "sandbox/service/match_cache.h"

namespace sandbox {

SearchMatches MatchCache::Find(const std::string& key, UtcMillis now) const {
  std::lock_guard lock(mutex_);
  // Newest first; an entry stamped after `now`, as when the clock steps back, or kMatchLifetime
  // old or older is skipped.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->Key == key && now >= entry->SearchedAt && now - entry->SearchedAt < kMatchLifetime)
      return entry->Matches;
  return nullptr;
}

void MatchCache::Store(const std::string& key, SearchMatches matches, UtcMillis now) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) { return entry.Key == key; });
  entries_.push_back({key, std::move(matches), now});
  while (entries_.size() > kMatchEntries) entries_.pop_front();
}

}  // namespace sandbox
