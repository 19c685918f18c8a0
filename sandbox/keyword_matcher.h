// A keyword query bound to the words of one marketplace, tested listing by listing.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "sandbox/keyword_syntax.h"
#include "sandbox/word_index.h"

namespace sandbox {

class KeywordMatcher {
 public:
  // With `searchDescription` a word may also occur in the subtitle or the description.
  KeywordMatcher(const KeywordQuery& query, const WordIndex& words, bool searchDescription);

  // True when some required word occurs in no listing at all.
  bool MatchesNothing() const { return matchesNothing_; }
  bool Matches(size_t listing) const;

 private:
  using Phrase = std::vector<WordIdRange>;
  struct Alternative {
    std::vector<Phrase> phrases;
  };
  struct Clause {
    bool excluded = false;
    std::vector<Alternative> alternatives;
  };

  void Compile(const KeywordClause& clause);
  bool PhraseFound(size_t listing, const Phrase& phrase) const;
  bool ClauseFound(size_t listing, const Clause& clause) const;

  const WordIndex& words_;
  bool searchDescription_;
  bool matchesNothing_ = false;
  std::vector<Clause> clauses_;
};

}  // namespace sandbox
