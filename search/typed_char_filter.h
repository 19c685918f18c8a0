// Which typed characters the mask's number fields take. A typed character is given as the
// character code a key press produces: printable characters as themselves, backspace as 8, and
// Ctrl with a letter as the control code of that letter (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24).
// Keys that type no character (arrows, Delete, Home, ...) never reach these rules.
#pragma once

#include <QChar>
#include <QString>

inline constexpr char16_t kCharBackspace = 8;
inline constexpr char16_t kCharCtrlC = 3;
inline constexpr char16_t kCharCtrlV = 22;
inline constexpr char16_t kCharCtrlX = 24;

// Price fields: digits, the locale's decimal separator as long as the field holds none yet,
// backspace and the control codes of copy, paste and cut. Nothing above code 255.
bool AcceptPriceChar(char16_t typed, const QString& fieldText, QChar decimalSeparator);

// Whole-number fields: digits, backspace and the control codes of copy, paste and cut.
bool AcceptDigitChar(char16_t typed);
