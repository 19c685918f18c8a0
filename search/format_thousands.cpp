/*
 * Inserts a locale's group separator into a text of digits and leaves any other text unchanged.
 */
#include "search/format_thousands.h"

#include <algorithm>

namespace {

constexpr qsizetype kGroupSize = 3;

bool IsWholeNumber(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString FormatThousands(const QString& wholeNumber, const QLocale& locale)
{
    if (!IsWholeNumber(wholeNumber))
        return wholeNumber;
    const qsizetype firstDigit = wholeNumber.startsWith(u'-') ? 1 : 0;
    const QString separator = locale.groupSeparator();
    QString grouped = wholeNumber;
    // Inserting from the right keeps the positions still to come valid: for "-1234567" it inserts
    // at 5, then at 2, and stops before the minus sign, giving "-1.234.567".
    for (qsizetype pos = grouped.size() - kGroupSize; pos > firstDigit; pos -= kGroupSize)
        grouped.insert(pos, separator);
    return grouped;
}

QString FormatThousands(qint64 count, const QLocale& locale)
{
    return FormatThousands(QString::number(count), locale);
}
