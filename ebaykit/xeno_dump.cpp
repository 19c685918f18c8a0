/*
 * Flattens an object tree into path=value lines. XenoDumpLines starts DumpContent at the root with
 * an empty path. DumpContent recurses into child elements through DumpNode and prints attributes
 * inline. DumpNode expands arrays by index and prints simple values.
 */
#include "xeno_dump.h"

#include <cctype>

#include "ebaykit/xwsdl_array.h"

namespace {

using Lines = std::vector<std::string>;

// Callers pass only simple, non-null nodes, which this cast requires.
std::string ValueText(const TXWSDLClass& value) {
  return XenoDumpEscape(static_cast<const TXWSDLType&>(value).W3CStringValue());
}

void DumpNode(const TXWSDLClass& node, const std::string& path, Lines& out);

std::string ChildPath(const std::string& path, std::string_view name) {
  std::string childPath = path;
  // Top-level names get no leading dot: ChildPath("", "Item") gives Item, and ChildPath("Item",
  // "Title") gives Item.Title.
  if (!childPath.empty()) childPath += '.';
  childPath += name;
  return childPath;
}

void DumpContent(const TXWSDLClass& node, const std::string& path, Lines& out) {
  for (uint16_t i = 0; i < node.PropCount(); ++i) {
    const TXenoPropInfo& prop = node.Prop(i);
    const TXWSDLClass& child = *node.Child(i);
    const std::string_view name = XenoXmlName(prop.Name);
    // Elements recurse whatever their content. Attributes print only when simple and non-null, for
    // example Item.Price@currencyID=EUR.
    if (!prop.IsAttribute) {
      DumpNode(child, ChildPath(path, name), out);
    } else if (child.IsSimple() && !child.IsNull()) {
      out.push_back(path + "@" + std::string(name) + "=" + ValueText(child));
    }
  }
}

void DumpNode(const TXWSDLClass& node, const std::string& path, Lines& out) {
  // Array items take the array's path plus an index, for example Errors[0], Errors[1].
  if (node.IsArray()) {
    const auto& array = static_cast<const TXWSDLArray&>(node);
    for (int k = 0; k < array.Count(); ++k) DumpNode(*array.Get(k), path + "[" + std::to_string(k) + "]", out);
    return;
  }
  // A simple node prints its own value first, then its attributes and sub-elements.
  if (node.IsSimple() && !node.IsNull()) out.push_back(path + "=" + ValueText(node));
  DumpContent(node, path, out);
}

}  // namespace

std::string XenoDumpEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Backslash is doubled, so an escape in the output can be told apart from a literal
      // backslash.
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\t': escaped += "\\t"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::vector<std::string> XenoDumpLines(const TXWSDLClass& root) {
  Lines lines;
  DumpContent(root, "", lines);
  return lines;
}

std::string XenoResponseClassName(TXenoDumpFamily family, std::string_view call) {
  if (family == TXenoDumpFamily::Trading) return "TeBayT_" + std::string(call) + "Response";
  std::string name(call);
  // toupper gets an unsigned char, so bytes above 127 do not cause undefined behaviour.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "TeBayF_" + name + "Response";
}
