// The technical version lines of the "Info" page.
#pragma once

#include <QString>

class TeBay;

// "Compiler, dX:": the compiler the program was built with and the Qt library it runs on,
// for example "GCC 12.2.0, Qt 6.4.2".
QString CompilerVersionsText();

// "eBay (F, T):": the version texts of the Finding and the Trading component, joined by ", ".
QString EbayApiVersionsText(const TeBay& finding, const TeBay& trading);
