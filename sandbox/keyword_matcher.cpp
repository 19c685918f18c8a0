/*
 * Matches listings against a parsed keyword query by word-id ranges. The constructor compiles each
 * clause once, turning every query word into the range of ids the WordIndex gives for it, either
 * exact or as a prefix. Matches then requires each kept clause to be found, or, for an excluded
 * clause, not found. A clause is found when any alternative has all its phrases in the listing's
 * title words, or in its text words when searchDescription is set. A phrase is present when its
 * words appear one after another.
 */
#include "sandbox/keyword_matcher.h"

#include <algorithm>

namespace sandbox {
namespace {

// Tries every start position and compares consecutive word ids with the phrase's ranges. An empty
// phrase is found in any text, even an empty one, since k = 0 ends the inner loop at once.
bool PhraseIn(std::span<const uint32_t> text, const std::vector<WordIdRange>& phrase) {
  const size_t k = phrase.size();
  for (size_t i = 0; i + k <= text.size(); ++i) {
    size_t j = 0;
    while (j < k && phrase[j].Contains(text[i + j])) ++j;
    if (j == k) return true;
  }
  return false;
}

}  // namespace

KeywordMatcher::KeywordMatcher(const KeywordQuery& query, const WordIndex& words,
                               bool searchDescription)
    : words_(words), searchDescription_(searchDescription) {
  for (const KeywordClause& clause : query.Clauses) Compile(clause);
}

// Alternatives that need a word no listing has can never match and are left out; a required
// clause left without alternatives means no listing can match.
void KeywordMatcher::Compile(const KeywordClause& source) {
  Clause clause{source.Excluded, {}};
  for (const KeywordAlternative& alt : source.Alternatives) {
    Alternative compiled;
    bool possible = true;
    for (const KeywordPhrase& phrase : alt.Phrases) {
      Phrase ids;
      for (const KeywordWord& w : phrase) {
        const WordIdRange range = w.Prefix ? words_.Prefix(w.Text) : words_.Exact(w.Text);
        // One word with an empty range makes the whole alternative impossible, since every phrase
        // of it must be found.
        possible = possible && !range.Empty();
        ids.push_back(range);
      }
      compiled.phrases.push_back(std::move(ids));
    }
    if (possible) clause.alternatives.push_back(std::move(compiled));
  }
  if (clause.alternatives.empty()) {
    // An excluded clause with nothing left excludes nothing and is dropped; a required one rules
    // out every listing.
    matchesNothing_ = matchesNothing_ || !clause.excluded;
    return;
  }
  clauses_.push_back(std::move(clause));
}

bool KeywordMatcher::PhraseFound(size_t listing, const Phrase& phrase) const {
  return PhraseIn(words_.TitleWords(listing), phrase) ||
         (searchDescription_ && PhraseIn(words_.TextWords(listing), phrase));
}

bool KeywordMatcher::ClauseFound(size_t listing, const Clause& clause) const {
  return std::any_of(clause.alternatives.begin(), clause.alternatives.end(),
                     [&](const Alternative& alt) {
                       return std::all_of(alt.phrases.begin(), alt.phrases.end(),
                                          [&](const Phrase& p) { return PhraseFound(listing, p); });
                     });
}

bool KeywordMatcher::Matches(size_t listing) const {
  if (matchesNothing_) return false;
  for (const Clause& clause : clauses_)
    if (ClauseFound(listing, clause) == clause.excluded) return false;
  return true;
}

}  // namespace sandbox
