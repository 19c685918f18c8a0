/*
 * Parses eBay Taxonomy JSON answers with simdjson's DOM parser. ReadTaxonomyTreeId takes the tree
 * id and version from the top-level object. ReadTaxonomyTree takes the version and walks
 * rootCategoryNode recursively through ReadNode, which appends one row per node below the root.
 * Both catch every std::exception, including the simdjson errors the helpers throw, and turn it
 * into false with a message. They write to their output parameters only after the whole answer was
 * read.
 */
#include "categories/taxonomy_tree.h"

#include <simdjson.h>

#include <stdexcept>

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

// eBay's trees are about six levels deep; a far deeper nesting is no tree of eBay's (and would
// only run the reader's stack down).
constexpr int kMaxDepth = 32;

std::string Text(element v) {
  std::string_view text;
  // A field that is not a string, such as a number or null, gives an empty text instead of an
  // error.
  return v.get(text) == simdjson::SUCCESS ? std::string(text) : std::string();
}

object Object(element v) {
  object fields;
  // A non-object where an object is expected throws, which makes the whole answer unreadable.
  if (v.get(fields) != simdjson::SUCCESS) throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
  return fields;
}

element Parse(simdjson::dom::parser& parser, const std::string& body) {
  element doc;
  if (const auto code = parser.parse(body).get(doc)) throw simdjson::simdjson_error(code);
  return doc;
}

// One node and its children, depth first; the root (level 0) itself is no row.
void ReadNode(element node, const std::string& parentId, int level, TCategoryTable& rows) {
  if (level > kMaxDepth) throw std::runtime_error("category tree nested too deeply");
  TCategoryRow row;
  element children;
  bool hasChildren = false, leaf = false;
  // Keys may come in any order and unknown keys are ignored. The children are only remembered here
  // and read after the node's own row is appended, so a parent always comes before its children.
  for (const auto [key, value] : Object(node)) {
    if (key == "category") {
      for (const auto [ck, cv] : Object(value)) {
        if (ck == "categoryId") row.CategoryId = Text(cv);
        else if (ck == "categoryName") row.Name = Text(cv);
      }
    } else if (key == "childCategoryTreeNodes") {
      children = value;
      hasChildren = true;
    } else if (key == "leafCategoryTreeNode") {
      // Only a JSON true marks a leaf; a missing or non-boolean field leaves it false.
      leaf = value.is_bool() && bool(value.get_bool());
    }
  }
  if (level > 0) {
    if (row.CategoryId.empty()) throw std::runtime_error("category without categoryId");
    // A top-level row names itself as parent, so id "20081" at level 1 gets ParentId "20081";
    // deeper rows take the id passed down from their parent.
    row.ParentId = level == 1 ? row.CategoryId : parentId;
    row.CategoryLevel = static_cast<int16_t>(level);
    // "N" only when child nodes are present and the node is not flagged as a leaf; every other
    // case gives "Y".
    row.LeafCategory = leaf || !hasChildren ? "Y" : "N";
    rows.Append(row);
  }
  if (!hasChildren) return;
  simdjson::dom::array list;
  if (children.get(list) != simdjson::SUCCESS) throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
  // The root passes down its own id, which level-1 nodes ignore because they take their own.
  for (const element child : list) ReadNode(child, row.CategoryId, level + 1, rows);
}

}  // namespace

bool ReadTaxonomyTreeId(const std::string& body, TTaxonomyTreeId& tree, std::string& error) {
  try {
    simdjson::dom::parser parser;
    TTaxonomyTreeId read;
    for (const auto [key, value] : Object(Parse(parser, body))) {
      if (key == "categoryTreeId") read.Id = Text(value);
      else if (key == "categoryTreeVersion") read.Version = Text(value);
    }
    // An answer without a tree id fails and leaves `tree` unchanged; a missing version is allowed.
    if (read.Id.empty()) {
      error = "no categoryTreeId";
      return false;
    }
    tree = std::move(read);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool ReadTaxonomyTree(const std::string& body, TCategoryTable& rows, std::string& version, std::string& error) {
  try {
    simdjson::dom::parser parser;
    TCategoryTable read;
    std::string readVersion;
    bool hasRoot = false;
    for (const auto [key, value] : Object(Parse(parser, body))) {
      if (key == "categoryTreeVersion") {
        readVersion = Text(value);
      } else if (key == "rootCategoryNode") {
        hasRoot = true;
        ReadNode(value, std::string(), 0, read);
      }
    }
    // Without a rootCategoryNode the answer fails. A root with no children succeeds with zero
    // rows.
    if (!hasRoot) {
      error = "no rootCategoryNode";
      return false;
    }
    rows = std::move(read);
    version = std::move(readVersion);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
