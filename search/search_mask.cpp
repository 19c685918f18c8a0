/*
 * Trims, tests and resets a TSearchMask snapshot; each function works only on the mask it is given
 * and keeps no state of its own.
 */
#include "search/search_mask.h"

namespace {

// Every code point up to the blank (U+0020), control characters included, is dropped at both ends;
// a text of only such characters becomes empty.
QString TrimControls(const QString& text) {
  int begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= ' ') ++begin;
  while (end > begin && text.at(end - 1).unicode() <= ' ') --end;
  return text.mid(begin, end - begin);
}

}  // namespace

void TrimMask(TSearchMask& mask) {
  mask.SearchText = TrimControls(mask.SearchText);
  mask.Seller = TrimControls(mask.Seller);
}

// Keywords, IncludeDescription, Tippfehler, BestOfferOnly, LocatedIn, AvailableIn, CategoryText
// and the two end times are not tested here.
bool HasSearchRestrictions(const TSearchMask& m) {
  return m.CategoryId != 0 || !m.PriceMin.isEmpty() || !m.PriceMax.isEmpty() || !m.MinQuantity.isEmpty() ||
         !m.MaxQuantity.isEmpty() || m.FreeShipping || m.PayPal || m.LocalPickUpOnly || m.TopRatedSellerOnly ||
         m.ItemCondition > 0 || m.ItemType > 0 || m.SellerBusinessType > 0 || m.BidRange > 0 || m.EndDate > 0 ||
         !m.PostalCode.isEmpty() || !m.MaxDistance.isEmpty() || !m.FeedbackScoreMin.isEmpty() ||
         !m.Seller.isEmpty() || !m.ExcludeSeller.isEmpty();
}

void ResetMask(TSearchMask& mask, bool clearKeywords) {
  // Every field not copied back below returns to its default from TSearchMask's initializers.
  TSearchMask empty;
  if (!clearKeywords) empty.SearchText = mask.SearchText;
  empty.Plattform = mask.Plattform;
  empty.CountryText = mask.CountryText;
  empty.Country = mask.Country;
  mask = empty;
}
