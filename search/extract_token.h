#pragma once

#include <QChar>
#include <QString>

// The N-th piece (counted from 1) of Text split at Separator: the text after
// the (N-1)-th separator up to the N-th one or the end. Empty when N is below
// 1 or Text has fewer than N-1 separators.
QString ExtractToken(const QString& text, QChar separator, int n);
