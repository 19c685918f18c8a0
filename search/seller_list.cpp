/*
 * Splits a seller text at semicolons and stops at the first empty piece after the first piece.
 */
#include "search/seller_list.h"

QStringList SplitSellerList(const QString& text)
{
    const QStringList pieces = text.split(u';');
    QStringList names{pieces.first()};
    for (qsizetype i = 1; i < pieces.size() && !pieces[i].isEmpty(); ++i)
        names.append(pieces[i]);
    return names;
}
