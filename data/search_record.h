// A saved search is one row of "Searches": the mask snapshot TSearchMask is copied into the
// current or a new row of QrySearches and restored from a row found by its Id.
//
//   QString error = SaveSearchToRecord(dm.QrySearches, mask, overwrite, name);
//   if (!error.isEmpty()) TaskDialog::Show(this, {TTaskKind::Error, error, ""});
//
//   TSearchMask mask = ...;   // marketplace and country as shown now
//   if (LoadSearchFromRecord(dm.QrySearches, id, mask)) {
//     int item = SelectCategoryItem(categoryItems, mask.CategoryText, mask.CategoryId);
//     ... put the mask into the controls, select `item` in CbxCategory ...
//   }
//
// Prices are parsed and written with the given locale (the user's by default). Empty or
// unconvertible numbers are stored as null and come back as empty fields; a "PLZ" or "Umkreis"
// that is no whole number stops the save with a German message and posts nothing. Postal codes
// come back zero-padded to the fixed length of the marketplace's country (01067, not 1067).
#pragma once

#include <QLocale>
#include <QString>
#include <vector>

#include "data/category_box.h"
#include "search/search_mask.h"

class TLiveQuery;

// Overwrite: edits the current row and keeps its name; else appends a row (its Id comes from
// the query's new-row handler) named `name`. Writes every column and "Datum" (now), then posts.
// Returns an empty text when the row was posted, else the German message (nothing posted).
// Throws TRecordGoneError when the row to overwrite is no longer in the file.
QString SaveSearchToRecord(TLiveQuery& qrySearches, const TSearchMask& mask, bool overwrite, const QString& name,
                           const QLocale& locale = QLocale());

// Locates the row with this Id (false, mask untouched, when there is none), empties the mask as
// "Maske leeren" does and fills it from the row; the row becomes the current one.
bool LoadSearchFromRecord(TLiveQuery& qrySearches, const QString& id, TSearchMask& mask,
                          const QLocale& locale = QLocale());

// The category box rule of a loaded search: the position of the entry with this text, or the
// position of a new entry with this text and id appended to the items.
int SelectCategoryItem(std::vector<TCategoryBoxItem>& items, const QString& text, int id);

// A stored postal code as text: zero-padded to the fixed postal code length of the marketplace's
// country (5 for Germany, France, Italy, Spain, the USA and Malaysia; 4 for Austria, Belgium,
// Switzerland and Australia), unchanged elsewhere.
QString RestoredPostalCode(int postalCode, int plattform);
