/*
 * Indexes the words of each listing's title, subtitle and description. The constructor numbers
 * folded words in the order they first appear, then renumbers them in sorted order. Because of
 * that order, Exact and Prefix can answer with a contiguous range of ids found by binary search.
 * TitleWords and TextWords slice each listing's ids through the offsets.
 */
#include "sandbox/word_index.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "sandbox/text_folding.h"

namespace sandbox {
namespace {

// Numbers words in order of first appearance while the listings are read.
class FirstSeenNumbering {
 public:
  void Add(std::string_view text, std::vector<uint32_t>& ids) {
    const std::string folded = FoldCase(text);
    WordScanner scanner(folded);
    for (std::string_view w = scanner.Next(); !w.empty(); w = scanner.Next()) {
      const auto [it, added] =
          numbers_.try_emplace(std::string(w), static_cast<uint32_t>(words_.size()));
      // Only a new word is inserted, so words_[id] is its text; every occurrence, repeats
      // included, is still appended to ids.
      if (added) words_.push_back(it->first);
      ids.push_back(it->second);
    }
  }
  std::vector<std::string>& Words() { return words_; }

 private:
  std::unordered_map<std::string, uint32_t> numbers_;
  std::vector<std::string> words_;
};

}  // namespace

WordIndex::WordIndex(const std::vector<Listing>& listings) {
  FirstSeenNumbering numbering;
  offsets_.reserve(listings.size() * 2 + 1);
  for (const Listing& l : listings) {
    // Two offsets per listing plus one closing offset: listing i's title runs from offsets_[2i] to
    // [2i+1], and its subtitle and description run on to [2i+2].
    offsets_.push_back(static_cast<uint32_t>(ids_.size()));
    numbering.Add(l.Title, ids_);
    offsets_.push_back(static_cast<uint32_t>(ids_.size()));
    numbering.Add(l.Subtitle, ids_);
    numbering.Add(l.Description, ids_);
  }
  offsets_.push_back(static_cast<uint32_t>(ids_.size()));

  std::vector<std::string>& unsorted = numbering.Words();
  std::vector<uint32_t> order(unsorted.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return unsorted[a] < unsorted[b]; });
  std::vector<uint32_t> sortedId(unsorted.size());
  words_.reserve(unsorted.size());
  for (uint32_t rank = 0; rank < order.size(); ++rank) {
    // Maps first-seen number to sorted rank: if "red" was seen as 0 and "car" as 1, sortedId is
    // [1, 0].
    sortedId[order[rank]] = rank;
    words_.push_back(std::move(unsorted[order[rank]]));
  }
  for (uint32_t& id : ids_) id = sortedId[id];
}

WordIdRange WordIndex::Exact(std::string_view foldedWord) const {
  const auto it = std::lower_bound(words_.begin(), words_.end(), foldedWord);
  // The query must already be folded, as the stored words are; "Käfer" finds nothing where "käfer"
  // is indexed.
  if (it == words_.end() || *it != foldedWord) return {};
  const auto id = static_cast<uint32_t>(it - words_.begin());
  return {id, id + 1};
}

WordIdRange WordIndex::Prefix(std::string_view foldedBeginning) const {
  const auto first = std::lower_bound(words_.begin(), words_.end(), foldedBeginning);
  auto last = first;
  while (last != words_.end() && std::string_view(*last).starts_with(foldedBeginning)) ++last;
  return {static_cast<uint32_t>(first - words_.begin()),
          static_cast<uint32_t>(last - words_.begin())};
}

std::span<const uint32_t> WordIndex::TitleWords(size_t listing) const {
  return {ids_.data() + offsets_[2 * listing], ids_.data() + offsets_[2 * listing + 1]};
}

std::span<const uint32_t> WordIndex::TextWords(size_t listing) const {
  return {ids_.data() + offsets_[2 * listing + 1], ids_.data() + offsets_[2 * listing + 2]};
}

}  // namespace sandbox
