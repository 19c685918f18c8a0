/*
 * Each function takes its string by value, shifts only ASCII letters by the fixed gap of 32
 * between cases, and returns the changed copy.
 */
#include "search/ascii_case.h"

QString AsciiToLower(QString text)
{
    for (QChar& c : text) {
        // For example 'G' (71) becomes 'g' (103).
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

QString AsciiToUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}
