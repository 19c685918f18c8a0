#pragma once

#include <QString>
#include <QStringList>

// The seller names of a "Verkäufer" or exclusion text, separated by
// semicolons. The first piece is always taken, even when empty; the list
// ends at the first empty piece after it. Pieces are not trimmed:
// "a;b" -> a, b; "a;;b" -> a; "a;" -> a; ";a" -> "", a.
QStringList SplitSellerList(const QString& text);
