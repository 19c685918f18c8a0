/*
 * Checks UpdateHistoryList, which records a searched text in a history list that ends with the
 * clearing item.
 */
#include "search/history_list.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace {

struct HistoryCase {
  const char* name;
  QStringList before;
  QString text;
  QStringList after;
};

class HistoryList : public ::testing::TestWithParam<HistoryCase> {};

// Each case copies its before list, lets UpdateHistoryList change it in place, and compares the
// whole list with after.
TEST_P(HistoryList, RecordsTheSearchedText) {
  QStringList items = GetParam().before;
  UpdateHistoryList(items, GetParam().text);
  EXPECT_EQ(items, GetParam().after);
}

const QString kClear = QStringLiteral("[Einträge löschen]");

// The text goes first, and an equal earlier entry moves rather than repeats; comparison respects
// case. Empty text and the clearing item itself leave the list unchanged. A list lacking the
// clearing item gets it appended last.
INSTANTIATE_TEST_SUITE_P(
    Table, HistoryList,
    ::testing::Values(
        HistoryCase{"NewTextIntoEmptyList", {kClear}, "Hobbit", {"Hobbit", kClear}},
        HistoryCase{"NewTextGoesFirst", {"Tolkien", "Ring", kClear}, "Hobbit", {"Hobbit", "Tolkien", "Ring", kClear}},
        HistoryCase{"KnownTextMovesFirst", {"Tolkien", "Ring", "Hobbit", kClear}, "Ring",
                    {"Ring", "Tolkien", "Hobbit", kClear}},
        HistoryCase{"FirstTextStaysFirst", {"Tolkien", "Ring", kClear}, "Tolkien", {"Tolkien", "Ring", kClear}},
        HistoryCase{"ComparedWithCase", {"hobbit", kClear}, "Hobbit", {"Hobbit", "hobbit", kClear}},
        HistoryCase{"EmptyTextChangesNothing", {"Tolkien", kClear}, "", {"Tolkien", kClear}},
        HistoryCase{"ClearingEntryIsNoText", {"Tolkien", kClear}, kClear, {"Tolkien", kClear}},
        HistoryCase{"ClearingEntryPutLastWhenMissing", {"Tolkien"}, "Hobbit", {"Hobbit", "Tolkien", kClear}},
        HistoryCase{"UmlautsKept", {kClear}, "Bücher Größe", {"Bücher Größe", kClear}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
