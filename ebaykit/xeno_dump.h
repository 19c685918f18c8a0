// A line-per-value view of an object tree, for looking at how the kit read a document: every
// non-null simple value as "path=value", where the path joins the XML element names with ".",
// numbers array items as "name[i]" and puts an attribute as "@name" behind its element.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ebaykit/xwsdl_class.h"

// The value text with backslash, line feed, carriage return and tab written as \\, \n, \r, \t.
std::string XenoDumpEscape(std::string_view text);

// The lines of the whole tree below root, in the order of its content. Attributes are listed also
// for elements whose other content is null.
std::vector<std::string> XenoDumpLines(const TXWSDLClass& root);

// The two families whose responses the kit reads.
enum class TXenoDumpFamily { Finding, Trading };

// The class a call's response is read into, as the service components name it: Finding
// "TeBayF_" + call with its first letter upper-cased + "Response" (findItemsAdvanced gives
// TeBayF_FindItemsAdvancedResponse), Trading "TeBayT_" + call + "Response".
std::string XenoResponseClassName(TXenoDumpFamily family, std::string_view call);
