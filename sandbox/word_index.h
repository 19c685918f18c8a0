// The words of a marketplace's listings as numbers. Word ids follow the sorted order of the folded
// words, so all words that begin alike ("kinder", "kinderbuch", "kinderwagen") have neighbouring
// ids and a word-end wildcard becomes one id range.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/listing.h"

namespace sandbox {

struct WordIdRange {
  uint32_t First = 0;
  uint32_t End = 0;
  bool Empty() const { return First >= End; }
  bool Contains(uint32_t id) const { return id >= First && id < End; }
};

class WordIndex {
 public:
  WordIndex() = default;
  explicit WordIndex(const std::vector<Listing>& listings);

  // Folded word in, ids out; an empty range when no listing has the word.
  WordIdRange Exact(std::string_view foldedWord) const;
  WordIdRange Prefix(std::string_view foldedBeginning) const;

  // Words of the title, and of subtitle and description, in text order.
  std::span<const uint32_t> TitleWords(size_t listing) const;
  std::span<const uint32_t> TextWords(size_t listing) const;

  size_t VocabularySize() const { return words_.size(); }

 private:
  std::vector<std::string> words_;  // sorted
  std::vector<uint32_t> ids_;       // all listings' words, one after the other
  std::vector<uint32_t> offsets_;   // per listing: title start, text start; then the end
};

}  // namespace sandbox
