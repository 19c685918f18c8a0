// Enumerations: a strict table admits only its own texts, exactly as written.
#include <string>

#include "ebaykit/xwsdl_values.h"

void TXWSDLEnum::SetW3CStringValue(std::string_view text) {
  if (!FCustomValue) {
    bool listed = false;
    for (int i = 0; i < FTableLength && !listed; ++i) listed = text == FTable[i];
    if (!listed)
      throw EXWSDLError(" Enum Value Undefined - " + std::string(ClassName()) + " : " + std::string(text));
  }
  TXWSDLString::SetW3CStringValue(text);
}
