/*
 * Decides, for each typed character, whether a number field of the mask takes it; both filters
 * share the digit and editing-control tests.
 */
#include "search/typed_char_filter.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsEditingControl(char16_t c) {
  return c == kCharBackspace || c == kCharCtrlC || c == kCharCtrlV || c == kCharCtrlX;
}

}  // namespace

bool AcceptPriceChar(char16_t typed, const QString& fieldText, QChar decimalSeparator) {
  if (typed > 255) return false;
  if (IsDigit(typed) || IsEditingControl(typed)) return true;
  // The separator is refused once the field holds one, so "12,5" takes no second comma.
  return typed == decimalSeparator.unicode() && !fieldText.contains(decimalSeparator);
}

bool AcceptDigitChar(char16_t typed) { return IsDigit(typed) || IsEditingControl(typed); }
