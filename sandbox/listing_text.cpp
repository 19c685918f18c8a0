/*
 * Builds listing text from two fixed vocabularies, German and English, chosen per call by
 * VocabularyFor. MakeTitle takes a product noun (optionally passed through Misspell), a brand, an
 * optional model code, a condition word and a general word. It arranges them in one of three
 * orders and fits them into 80 characters with JoinTitle. MakeDescription strings together an
 * opening, the title, a condition sentence, shuffled extra sentences and sometimes a pickup note.
 * Every choice draws from the caller's Rng, so the same generator state gives the same text.
 */
#include "sandbox/listing_text.h"

#include <vector>

namespace sandbox {
namespace {

using Words = std::vector<std::string_view>;

struct Vocabulary {
  Words newItem, usedItem, brokenItem, general, subtitles;
  Words openings, conditionNew, conditionUsed, conditionBroken, extras;
  std::string_view pickupPrefix;
};

const Vocabulary& VocabularyFor(SiteLanguage language) {
  static const Vocabulary german = {
      {"neu", "OVP", "neuwertig", "unbenutzt", "originalverpackt", "Neuware", "NEU & OVP"},
      {"gebraucht", "Top Zustand", "wie neu", "guter Zustand", "gepflegt", "mit Gebrauchsspuren"},
      {"defekt", "für Bastler", "Ersatzteilspender"},
      {"schwarz", "weiß", "rot", "blau", "silber", "grün", "original", "Set", "Sammlung",
       "Konvolut", "Rarität", "Vintage", "selten", "Restposten", "Garantie", "mit Rechnung"},
      {"Kostenloser Versand", "Blitzversand innerhalb 24h", "Top Zustand - sofort lieferbar",
       "Mit Rechnung und Garantie", "Originalverpackt"},
      {"Sie bieten hier auf: ", "Verkauft wird: ", "Angeboten wird: "},
      {"Der Artikel ist neu und originalverpackt.", "Neuware, nie benutzt."},
      {"Der Artikel ist gebraucht und voll funktionsfähig.",
       "Leichte Gebrauchsspuren, siehe Fotos."},
      {"Der Artikel ist defekt und wird als Ersatzteilspender verkauft."},
      {"Nichtraucherhaushalt.", "Tierfreier Haushalt.", "Rechnung liegt bei.",
       "Versand als versichertes Paket mit DHL.",
       "Privatverkauf, daher keine Garantie und keine Rücknahme.", "Bei Fragen einfach melden.",
       "Zahlung innerhalb von 7 Tagen.", "Kombiversand möglich.",
       "Weitere Artikel in meinem Shop."},
      "Abholung möglich in "};
  static const Vocabulary english = {
      {"new", "boxed", "brand new", "sealed", "unused", "BNIB"},
      {"used", "good condition", "like new", "excellent", "pre-owned"},
      {"faulty", "for parts", "spares or repair"},
      {"black", "white", "red", "blue", "silver", "green", "genuine", "set", "collection", "bundle",
       "rare", "vintage", "job lot", "warranty"},
      {"Free postage", "Fast dispatch", "Great condition", "With receipt and warranty",
       "Factory sealed"},
      {"You are bidding on: ", "For sale: ", "Offered here: "},
      {"The item is brand new and sealed.", "New, never used."},
      {"The item is used and fully working.", "Light signs of use, see photos."},
      {"The item is faulty and sold for parts."},
      {"Smoke-free home.", "Pet-free home.", "Receipt included.",
       "Sent as insured parcel with Royal Mail.", "Private sale, no returns.",
       "Any questions, just ask.", "Payment within 7 days.", "Combined postage available.",
       "More items in my shop."},
      "Collection possible in "};
  return language == SiteLanguage::German ? german : english;
}

const Words& ConditionWords(const Vocabulary& v, int conditionId) {
  // Condition ids are grouped by range: 1000 to 1999 new, 2000 to 6999 used, 7000 and above
  // broken. Anything else, including 0 for no condition, falls back to the general words.
  if (conditionId >= 1000 && conditionId < 2000) return v.newItem;
  if (conditionId >= 2000 && conditionId < 7000) return v.usedItem;
  if (conditionId >= 7000) return v.brokenItem;
  return v.general;
}

std::string ModelName(Rng& rng) {
  const char letter = static_cast<char>('A' + rng.Below(26));
  // Model codes come in three shapes: a letter and a number such as "K482", two letters, a dash
  // and a number such as "TX-1200", or "Mk2" to "Mk4".
  switch (rng.Below(3)) {
    case 0:
      return std::string(1, letter) + std::to_string(rng.Between(10, 999));
    case 1:
      return std::string(1, letter) + static_cast<char>('A' + rng.Below(26)) + "-" +
             std::to_string(rng.Between(100, 9999));
    default:
      return "Mk" + std::to_string(rng.Between(2, 4));
  }
}

// Joins the non-empty pieces with blanks and cuts at the last blank that keeps 80 characters.
std::string JoinTitle(const std::vector<std::string>& pieces) {
  std::string title;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    const size_t length = title.size() + (title.empty() ? 0 : 1) + piece.size();
    // Stops at the first piece that would pass 80 characters, so every later piece is dropped as
    // well, not only the one that does not fit.
    if (length > 80) break;
    if (!title.empty()) title += ' ';
    title += piece;
  }
  return title;
}

char RightNeighbour(char lower) {
  // Finds the right-hand neighbour on a QWERTZ keyboard row. Returns 0 for the last key of a row
  // or for any character not in the rows.
  static constexpr std::string_view kRows[] = {"qwertzuiop", "asdfghjkl", "yxcvbnm"};
  for (std::string_view row : kRows) {
    const size_t at = row.find(lower);
    if (at != std::string_view::npos && at + 1 < row.size()) return row[at + 1];
  }
  return 0;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The longest run of at least four ASCII letters: its start and length.
std::pair<size_t, size_t> LongestLetterRun(std::string_view text) {
  std::pair<size_t, size_t> best{0, 0};
  for (size_t i = 0; i < text.size();) {
    size_t j = i;
    while (j < text.size() && IsAsciiLetter(text[j])) ++j;
    // The strict '>' keeps the first of equally long runs.
    if (j - i > best.second) best = {i, j - i};
    // Steps one past a non-letter, otherwise jumps to the end of the run.
    i = j == i ? i + 1 : j;
  }
  return best;
}

void ApplySlip(std::string& s, size_t start, size_t length, Rng& rng) {
  // length is at least 4 here, so at ranges from start+1 to start+length-2 and at+1 stays inside
  // the run. For "Kamera" at start 0 with length 6, at is 1 to 4.
  const size_t at = start + 1 + rng.Below(length - 2);  // never the first or the last letter
  switch (rng.Below(4)) {
    case 0:
      std::swap(s[at], s[at + 1]);
      break;
    case 1:
      s.insert(at, 1, s[at]);
      break;
    case 2:
      s.erase(at, 1);
      break;
    default: {
      // Keeps the case of the letter by looking up the neighbour in lower case and mapping back.
      // Letters without a right neighbour are swapped with the next letter instead.
      const bool upper = s[at] >= 'A' && s[at] <= 'Z';
      const char lower = upper ? static_cast<char>(s[at] + 32) : s[at];
      const char beside = RightNeighbour(lower);
      if (beside)
        s[at] = upper ? static_cast<char>(beside - 32) : beside;
      else
        std::swap(s[at], s[at + 1]);
    }
  }
}

}  // namespace

std::string Misspell(std::string_view text, Rng& rng) {
  std::string s(text);
  const auto [start, length] = LongestLetterRun(s);
  // Enforces the four-letter minimum; shorter runs leave the text as it is.
  if (length < 4) return s;
  const std::string before = s;
  ApplySlip(s, start, length, rng);
  // Doubling, dropping and a neighbour key always change the text, so only a swap can leave it
  // equal. Erasing the second letter then still gives one slip.
  if (s == before) s.erase(start + 1, 1);  // swapping equal letters changes nothing
  return s;
}

std::string MakeTitle(const TitleRequest& request, Rng& rng) {
  const Vocabulary& v = VocabularyFor(request.Language);
  const Topic& topic = *request.Subject;
  const Product& product = request.Item ? *request.Item : rng.Pick(topic.Products);
  std::string noun(request.Language == SiteLanguage::German ? product.German : product.English);
  if (request.Misspelled) noun = Misspell(noun, rng);
  // An explicit brand wins. A topic without brands gives an empty piece, which JoinTitle skips.
  const std::string brand = !request.Brand.empty() ? std::string(request.Brand)
                            : topic.Brands.empty() ? ""
                                                   : std::string(rng.Pick(topic.Brands));
  // The model is empty 40% of the time, and JoinTitle then skips it.
  const std::string model = rng.Chance(0.6) ? ModelName(rng) : "";
  const std::string state(rng.Pick(ConditionWords(v, request.ConditionId)));
  const std::string extra(rng.Pick(v.general));
  switch (rng.Below(3)) {
    case 0:
      return JoinTitle({brand, noun, model, state, extra});
    case 1:
      return JoinTitle({noun, brand, model, extra, state});
    default:
      return JoinTitle({state, brand, noun, model, extra});
  }
}

std::string MakeSubtitle(SiteLanguage language, Rng& rng) {
  return std::string(rng.Pick(VocabularyFor(language).subtitles));
}

std::string MakeDescription(const DescriptionRequest& request, Rng& rng) {
  const Vocabulary& v = VocabularyFor(request.Language);
  std::string text = std::string(rng.Pick(v.openings)) + std::string(request.Title) + ".";
  const int id = request.ConditionId;
  // Ids below 1000, including 0, get no condition sentence; the range limits match ConditionWords.
  if (id >= 1000) {
    const Words& sentences = id < 2000   ? v.conditionNew
                             : id < 7000 ? v.conditionUsed
                                         : v.conditionBroken;
    text += " " + std::string(rng.Pick(sentences));
  }
  // Shuffles a copy so the shared static vocabulary stays unchanged.
  Words extras = v.extras;
  rng.Shuffle(extras);
  // Appends the shuffled extras at the indices from the drawn count down to 1.
  for (int i = rng.Between(1, 3); i > 0; --i) text += " " + std::string(extras[i]);
  // 30% of descriptions end with the pickup note naming the seller's city.
  if (rng.Chance(0.3)) text += " " + std::string(v.pickupPrefix) + std::string(request.City) + ".";
  return text;
}

}  // namespace sandbox
