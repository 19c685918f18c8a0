// A keyword text that the sandbox's marketplaces match with every listing when the descriptions
// are searched as well ("Auch in Beschreibung suchen"): every description opens with one of these
// words ("Sie bieten hier auf", "Verkauft wird", "Angeboten wird"; "You are bidding on", "For sale",
// "Offered here"). eBay's Finding syntax and the Browse API's `q` read it alike: one of the words.
#pragma once

#include <QString>

#include "search/search_mask.h"

inline const QString kEverything = QStringLiteral("(bieten, verkauft, angeboten, bidding, sale, offered)");

// The mask searches every listing of its marketplace.
inline void SearchEverything(TSearchMask& mask) {
  mask.SearchText = kEverything;
  mask.IncludeDescription = true;
}
