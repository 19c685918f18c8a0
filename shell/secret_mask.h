// Credentials never appear in a text shown or logged: eBay repeats the application key in some
// of its error texts ("Invalid Application: <AppID>"). The configured keys are registered once;
// every text on its way to the user or the log passes through MaskSecrets. Thread-safe.
#pragma once

#include <QString>

// Texts shorter than four characters are not registered (they would mask ordinary words).
void RegisterSecret(const QString& secret);
// The text with every registered secret replaced by "***".
QString MaskSecrets(const QString& text);
