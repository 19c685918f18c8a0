// The German messages the data module shows for errors of the eBay components.
#pragma once

#include <QString>

#include "ebaykit/xeno_error.h"

// "FindItemsAdvanced" for TeBayF_FindItemsAdvancedRequest; "GetCategories" for the Trading
// request classes.
QString FindingFunctionName(const QString& requestClassName);
QString TradingFunctionName(const QString& requestClassName);

// "Fehlercode %s - %s\n\nFunktion: %s", with German texts for the Finding codes the program
// knows (18, 24, 28) and the record's own text otherwise.
QString FindingErrorText(const TXenoError& error, const QString& function);
QString TradingErrorText(const TXenoError& error, const QString& function);
// The line added to a Finding error from eBay's own Finding address: eBay switched that interface
// off, and the line says how to switch to Browse. Empty for any other address (sandbox, a mirror).
QString FindingSwitchedOffNote(const QString& findingUrl);
// Code "1" (among others an aborted call) is not shown for Finding calls.
bool IsSilentFindingError(const TXenoError& error);

// The Browse API's errors in the same form, with German texts for the failures a user can mend
// (keys refused by the token service, a token refused by the search, the daily call limit of the
// search's Browse API or of the category tree's Taxonomy API).
QString BrowseErrorText(const TXenoError& error, const QString& function);
// An aborted Browse call is not shown.
bool IsSilentBrowseError(const TXenoError& error);
