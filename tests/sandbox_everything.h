// A keyword text that the sandbox's marketplace matches with every listing: it only excludes a
// word that no listing's title holds.
#pragma once

#include <QString>

inline const QString kEverything = QStringLiteral("-zzqxj");
