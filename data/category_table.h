// QryCategories: the cached category tree of the marketplace, one row per eBay category, with
// indexes so that a lookup by id and the children of a parent cost no walk over the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TCategoryRow {
  std::string CategoryId;    // at most 10 characters
  std::string ParentId;      // a top-level category carries its own id
  std::string Name;          // at most 30 characters
  std::string LeafCategory;  // "Y" or "N"
  int16_t CategoryLevel = 0;  // 1 for top-level categories
};

class TCategoryTable {
 public:
  static constexpr size_t kIdWidth = 10;
  static constexpr size_t kNameWidth = 30;

  // Appends a row, cutting the texts to their field widths (whole UTF-8 characters).
  void Append(TCategoryRow row);
  void Clear();
  bool IsEmpty() const { return FRows.empty(); }
  size_t Count() const { return FRows.size(); }
  const std::vector<TCategoryRow>& Rows() const { return FRows; }

  // The row of a category id (compared without regard to case), or null.
  const TCategoryRow* Locate(std::string_view categoryId) const;
  // Rows whose ParentId is `parentId`, in table order; a top-level row is not its own child.
  std::vector<const TCategoryRow*> Children(std::string_view parentId) const;

  // Names from the top-level category down to the category, joined by "/". The walk ends at a
  // category that is its own parent; a missing ancestor or a cycle ends it with the path so far.
  std::string GetCategoryPath(std::string_view categoryId) const;

 private:
  // Ids are looked up as they are and, only when they hold capital letters, lower-cased.
  struct TIdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
  };
  std::vector<TCategoryRow> FRows;
  std::unordered_map<std::string, size_t, TIdHash, std::equal_to<>> FById;
  std::unordered_multimap<std::string, size_t> FByParent;
};

// Cuts a UTF-8 text to at most `width` characters.
std::string CutToCharacters(std::string_view text, size_t width);
