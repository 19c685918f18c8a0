// Searches eBay's Browse API refuses whatever the filters: caught before the search, with a German
// message and the control to mend, instead of eBay's error after it.
#pragma once

#include <optional>

#include "search/search_mask.h"
#include "search/search_validation.h"

// `topLevelCategory`: the mask's category is a top-level category of the cached tree.
std::optional<TValidationFailure> BrowseRefusal(const TSearchMask& mask, bool topLevelCategory);
