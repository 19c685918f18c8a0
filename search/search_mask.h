// The search mask's values as a plain snapshot: the window reads its controls into it, the
// search engine validates it and builds the request from it.
#pragma once

#include <QString>

#include "platform/datetime.h"

struct TSearchMask {
  QString SearchText;          // CbxSearchText
  bool IncludeDescription = false;  // ChkIncludeDescription
  bool Tippfehler = false;     // ChkTippfehler
  int CategoryId = 0;          // id attached to the CbxCategory entry; 0 for "Alle"
  QString CategoryText;        // text of that entry; empty picks the entry by CategoryId
  QString PriceMin, PriceMax;  // EdtPriceMin, EdtPriceMax, as typed
  QString MinQuantity, MaxQuantity;
  bool FreeShipping = false, PayPal = false, LocalPickUpOnly = false, TopRatedSellerOnly = false;
  bool BestOfferOnly = false;
  QString Seller, ExcludeSeller;  // CbxSeller, CbxExcludeSeller
  int ItemCondition = 0, ItemType = 0, SellerBusinessType = 0, BidRange = 0, EndDate = 0;  // positions
  platform::TDateTime EndTimeFrom = 0, EndTimeTo = 0;  // local; 0 = empty
  QString PostalCode, MaxDistance, FeedbackScoreMin;
  bool LocatedIn = false, AvailableIn = false;
  int Plattform = 0;    // position in the marketplace list
  QString CountryText;  // text of the "Land" box, e.g. "Deutschland (DE)"
  int Country = 0;      // position in the "Land" box (some countries are listed twice)
};

// Positions of CbxEndDate: 1 "1 Minute" ... 14 "5 Tage", 15 "Zeitbereich".
inline constexpr int kEndDateTimeRange = 15;

// Keywords and seller trimmed of blanks and control characters (the exclusion text is not).
void TrimMask(TSearchMask& mask);
// True when the mask restricts the search beyond its keywords.
bool HasSearchRestrictions(const TSearchMask& mask);
// Empties the mask; marketplace and country stay, the keywords too unless clearKeywords.
void ResetMask(TSearchMask& mask, bool clearKeywords);
