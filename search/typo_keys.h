#pragma once

#include <QChar>
#include <QString>

// Character tables of the typo search, for the lower-case keys of a German
// keyboard (digits, a to z, ä, ö, ü). Each function returns the table entry
// for Key, or an empty string when the key has none (upper-case letters,
// ß, punctuation, blanks, ...).

// The key to the right of Key on its keyboard row.
QString RightKeyNeighbour(QChar key);

// The key to the left of Key on its keyboard row.
QString LeftKeyNeighbour(QChar key);

// A spelling that sounds like Key (may be two characters long).
QString SoundAlike(QChar key);
