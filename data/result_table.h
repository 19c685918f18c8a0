// QryResults: the result table of the current search, one row per listing, kept in Nr order with
// a unique index on Nr (exact, case-sensitive). It lives in memory only.
#pragma once

#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "platform/datetime.h"
#include "search/result_row.h"

class TResultTable {
  using TRows = std::map<std::string, TResultRow, std::less<>>;

 public:
  // Walks the rows in Nr order.
  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = TResultRow;
    using difference_type = std::ptrdiff_t;
    using pointer = const TResultRow*;
    using reference = const TResultRow&;

    const_iterator() = default;
    explicit const_iterator(TRows::const_iterator it) : FIt(it) {}
    reference operator*() const { return FIt->second; }
    pointer operator->() const { return &FIt->second; }
    const_iterator& operator++() {
      ++FIt;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(FIt++); }
    const_iterator& operator--() {
      --FIt;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(FIt--); }
    bool operator==(const const_iterator& other) const = default;

   private:
    TRows::const_iterator FIt;
  };

  bool Contains(const std::string& nr) const { return FRows.find(nr) != FRows.end(); }
  // Cuts the row's texts to their widths and adds it; false, and nothing added, when a row with
  // the same Nr exists (the first occurrence of an item number wins).
  bool Insert(TResultRow row);
  size_t Count() const { return FRows.size(); }
  bool IsEmpty() const { return FRows.empty(); }

  const TResultRow* Locate(const std::string& nr) const;
  // For writing fields other than Nr (the picture download writes Picture); the row stays valid
  // until it is removed, whatever is inserted meanwhile.
  TResultRow* LocateForEdit(const std::string& nr);

  const_iterator begin() const { return const_iterator(FRows.begin()); }
  const_iterator end() const { return const_iterator(FRows.end()); }
  template <class TVisit>
  void ForEach(TVisit&& visit) const {
    for (const TResultRow& row : *this) visit(row);
  }

  // Removes every row.
  void EmptyDatabase() { FRows.clear(); }

  // The remaining time of the listing, EndTime - now in days (negative once it has ended); null
  // without an end time.
  static std::optional<double> CountDown(const TResultRow& row, platform::TDateTime nowLocal);

 private:
  TRows FRows;
};
