/*
 * Returns one piece of a separated text by skipping separators from the left: "a;b;c" with n 2
 * starts at index 2 and yields "b".
 */
#include "search/extract_token.h"

QString ExtractToken(const QString& text, QChar separator, int n)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (int piece = 1; piece < n; ++piece) {
        const qsizetype next = text.indexOf(separator, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    const qsizetype end = text.indexOf(separator, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}
