// Titles, subtitles and descriptions of generated listings, in German or English. A share of the
// titles is misspelled on purpose (two letters swapped, a letter doubled or left out, a key hit
// beside the right one), so that a typo search has something to find.
#pragma once

#include <string>
#include <string_view>

#include "sandbox/marketplaces.h"
#include "sandbox/random.h"
#include "sandbox/topics.h"

namespace sandbox {

struct TitleRequest {
  const Topic* Subject = nullptr;
  const Product* Item = nullptr;  // nullptr: any product of the topic
  std::string_view Brand;         // empty: any brand of the topic
  SiteLanguage Language = SiteLanguage::German;
  int ConditionId = 0;
  bool Misspelled = false;
};

// At most 80 characters, as on eBay.
std::string MakeTitle(const TitleRequest& request, Rng& rng);

// One typing slip in the longest word of at least four letters; the text unchanged when it has
// no such word.
std::string Misspell(std::string_view text, Rng& rng);

std::string MakeSubtitle(SiteLanguage language, Rng& rng);

struct DescriptionRequest {
  std::string_view Title;
  SiteLanguage Language = SiteLanguage::German;
  int ConditionId = 0;
  std::string_view City;
};

std::string MakeDescription(const DescriptionRequest& request, Rng& rng);

}  // namespace sandbox
