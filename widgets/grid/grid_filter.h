// Filter conditions of the grid's columns and how a cell is tested against them; the filter row,
// the filter drop-down and the custom filter dialog all produce these.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <vector>

#include "widgets/grid/grid_column.h"

enum class TGridFilterOp {
  Equals,
  NotEquals,
  Less,
  LessOrEqual,
  Greater,
  GreaterOrEqual,
  Contains,
  NotContains,
  BeginsWith,
  EndsWith,
  IsBlank,
  IsNotBlank,
};

struct TGridCondition {
  TGridFilterOp Op = TGridFilterOp::Equals;
  QString Value;  // as the user typed or picked it (a display text)
  bool operator==(const TGridCondition&) const = default;
};

// The filter of one column: its conditions joined by "und" (or "oder" when Or is set).
struct TGridColumnFilter {
  std::vector<TGridCondition> Conditions;
  bool Or = false;
  bool FromFilterRow = false;  // typed into the filter row (the row shows the text)
  bool IsEmpty() const { return Conditions.empty(); }
  bool operator==(const TGridColumnFilter&) const = default;
};

// The German name of an operator ("enthält", "ist gleich", ...).
QString GridFilterOpText(TGridFilterOp op);
// All operators in the order the custom filter dialog offers them.
const std::vector<TGridFilterOp>& GridFilterOps();

// A column filter compiled for one column: the typed values read once as numbers or days.
class TGridFilterMatcher {
 public:
  TGridFilterMatcher(const TGridColumn& column, const TGridColumnFilter& filter, const QLocale& locale);
  // raw: the cell's raw value; text: its display text.
  bool Matches(const QVariant& raw, const QString& text) const;

 private:
  struct TCompiled {
    TGridFilterOp Op;
    QString Text;
    bool HasNumber = false;
    double Number = 0;
  };
  bool MatchOne(const TCompiled& c, const QVariant& raw, const QString& text) const;

  const TGridColumn& FColumn;
  std::vector<TCompiled> FConditions;
  bool FOr;
};

// The filter in words: "Artikel enthält 'Lampe' und (Gebote ist gleich '3' oder Gebote ist leer)".
QString GridFilterSummary(const TGridColumns& columns, const std::vector<TGridColumnFilter>& filters);
