// The comma text of a list, as the settings file stores the global seller exclusion list: items
// separated by commas; an item holding a blank (or another control character), a comma or a
// quotation mark is enclosed in quotation marks with inner quotation marks doubled. Reading
// (SplitCommaText of the search library, which the search run uses too) splits at commas and,
// outside quotation marks, at blanks, and skips empty items.
#pragma once

#include <QString>
#include <QStringList>

#include "search/request_builder.h"

QString CommaText(const QStringList& items);

// The lines of a multi-line text field: none for an empty text, and a final line break does not
// start another line.
QStringList TextLines(const QString& plainText);
