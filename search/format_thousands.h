#pragma once

#include <QLocale>
#include <QString>

// A whole number with Locale's group separator between groups of three
// digits counted from the right: "12345" -> "12.345" in German settings.
// A text that is not a whole number (optional minus sign and digits) is
// returned unchanged.
QString FormatThousands(const QString& wholeNumber, const QLocale& locale);

// The same for a count.
QString FormatThousands(qint64 count, const QLocale& locale);
