// How the result grid shows a listing: the countdown text, the content style of a cell and the
// names of the listing types. Plain functions of a row and the current local time.
#pragma once

#include <QLocale>
#include <QString>

#include "platform/datetime.h"
#include "search/result_row.h"

// The content styles of the result grid's cells.
enum class TResultStyle {
  None,  // the grid's default look
  cxStyleRecentItem,
  cxStyleCountDown,
  cxStyleRecentItemCountDown,
  cxStyleStrikeOut,
  cxStyleRecentItemStrikeOut,
  cxStyleCountDownStrikeOut,
  cxStyleRecentItemCountDownStrikeOut,
};

// The remaining time of a listing: "2T 03:04:05", "00:00:59", "Beendet" once it has ended, empty
// without an end time. The time part follows the locale's long time format.
QString ViewCountDownGetDisplayText(const TResultRow& row, platform::TDateTime nowLocal, const QLocale& locale);

// The style of a cell: new listings (RecentListing "Y") get the light yellow background, listings
// ending within a day (or ended) the red text; the Buy-It-Now cell is struck out next to bids.
TResultStyle ViewStylesGetContentStyle(const TResultRow& row, bool buyItNowCell, platform::TDateTime nowLocal);

bool StyleIsRecent(TResultStyle style);
bool StyleIsCountDown(TResultStyle style);
bool StyleIsStrikeOut(TResultStyle style);

// "Shopartikel", "Auktion", "Festpreis", "Auktion mit Sofortkauf", "Anzeige" for the codes 1..5.
QString ListingTypeName(int code);
