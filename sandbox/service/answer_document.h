// Answer documents written with the kit's writer in the form eBay sends them.
#pragma once

#include <string>

#include "ebaykit/xwsdl_class.h"

namespace sandbox {

// The declaration, then the element `root` with `ns` as the default namespace of the whole
// document, declared once on the root: <findItemsAdvancedResponse xmlns="...">.
std::string WriteAnswerDocument(const TXWSDLClass& response, const std::string& root, const char* ns);

}  // namespace sandbox
