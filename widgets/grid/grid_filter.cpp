/*
 * Turns a column's filter conditions into a matcher that tests cells, and writes all active
 * filters as one sentence. The TGridFilterMatcher constructor reads each ordering condition's
 * typed value once, as a number or a day number where the column allows it. Matches then only
 * compares per cell. MatchOne applies text operators to the display text and ordering operators
 * either numerically or as case-insensitive text. The matcher holds a reference to its column, so
 * the column must outlive it. GridFilterOpText gives the words that GridFilterSummary and the
 * dialog use.
 */
#include "widgets/grid/grid_filter.h"

#include <cmath>

#include "widgets/grid/grid_format.h"
#include "widgets/grid/grid_texts.h"

// Each enumerator has its own text; the empty string after the switch is reached only for a value
// outside the enum.
QString GridFilterOpText(TGridFilterOp op) {
  switch (op) {
    case TGridFilterOp::Equals: return GridText(GridTexts::OpEquals);
    case TGridFilterOp::NotEquals: return GridText(GridTexts::OpNotEquals);
    case TGridFilterOp::Less: return GridText(GridTexts::OpLess);
    case TGridFilterOp::LessOrEqual: return GridText(GridTexts::OpLessOrEqual);
    case TGridFilterOp::Greater: return GridText(GridTexts::OpGreater);
    case TGridFilterOp::GreaterOrEqual: return GridText(GridTexts::OpGreaterOrEqual);
    case TGridFilterOp::Contains: return GridText(GridTexts::OpContains);
    case TGridFilterOp::NotContains: return GridText(GridTexts::OpNotContains);
    case TGridFilterOp::BeginsWith: return GridText(GridTexts::OpBeginsWith);
    case TGridFilterOp::EndsWith: return GridText(GridTexts::OpEndsWith);
    case TGridFilterOp::IsBlank: return GridText(GridTexts::OpIsBlank);
    case TGridFilterOp::IsNotBlank: return GridText(GridTexts::OpIsNotBlank);
  }
  return {};
}

// Built on the first call; the returned reference stays valid for the rest of the program.
const std::vector<TGridFilterOp>& GridFilterOps() {
  static const std::vector<TGridFilterOp> ops = {
      TGridFilterOp::Equals,     TGridFilterOp::NotEquals,      TGridFilterOp::Less,
      TGridFilterOp::LessOrEqual, TGridFilterOp::Greater,       TGridFilterOp::GreaterOrEqual,
      TGridFilterOp::Contains,   TGridFilterOp::NotContains,    TGridFilterOp::BeginsWith,
      TGridFilterOp::EndsWith,   TGridFilterOp::IsBlank,        TGridFilterOp::IsNotBlank};
  return ops;
}

namespace {

// These are the operators whose value may be read as a number; the text operators and the blank
// tests never are.
bool IsOrdering(TGridFilterOp op) {
  return op == TGridFilterOp::Equals || op == TGridFilterOp::NotEquals || op == TGridFilterOp::Less ||
         op == TGridFilterOp::LessOrEqual || op == TGridFilterOp::Greater || op == TGridFilterOp::GreaterOrEqual;
}

// Reads a typed value as the number the column compares: a number in the user's locale, or a
// date (the day) for date-time columns.
bool ReadNumber(const TGridColumn& column, const QString& text, const QLocale& locale, double& number) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  if (column.Kind == TGridKind::DateTime) {
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // A short format with a two-digit year is widened to four digits, the same widening
    // GridDateTimeText uses, so the typed text and the shown text use the same date form.
    if (!dateFormat.contains(QStringLiteral("yyyy"))) dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // Only the part before the first blank is read as a date, so a typed time after it is ignored;
    // failing that, the first ten characters are tried as an ISO date.
    QDate d = locale.toDate(t.section(QLatin1Char(' '), 0, 0), dateFormat);
    if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid()) return false;
    number = static_cast<double>(GridDayNumber(QDateTime(d, QTime(0, 0))));
    return true;
  }
  // Non-number columns and columns with ValueNames show names or texts rather than numbers, so
  // their values are not read as numbers and MatchOne compares text.
  if (column.Kind != TGridKind::Number || !column.ValueNames.empty()) return false;
  bool ok = false;
  number = locale.toDouble(t, &ok);
  // A text the locale rejects is tried again in the C locale's form, so a dot decimal separator is
  // still accepted under a comma locale.
  if (!ok) number = t.toDouble(&ok);
  return ok;
}

}  // namespace

TGridFilterMatcher::TGridFilterMatcher(const TGridColumn& column, const TGridColumnFilter& filter, const QLocale& locale)
    : FColumn(column), FOr(filter.Or) {
  for (const TGridCondition& c : filter.Conditions) {
    // HasNumber stays false for text operators and for values that could not be read, and that
    // sends MatchOne to text comparison.
    TCompiled compiled{c.Op, c.Value};
    if (IsOrdering(c.Op)) compiled.HasNumber = ReadNumber(column, c.Value, locale, compiled.Number);
    FConditions.push_back(std::move(compiled));
  }
}

bool TGridFilterMatcher::Matches(const QVariant& raw, const QString& text) const {
  // A filter with no conditions lets every row through.
  if (FConditions.empty()) return true;
  // Short-circuits: under Or the first hit returns true, under And the first miss returns false;
  // running off the end means no hit under Or or all hits under And.
  for (const TCompiled& c : FConditions) {
    const bool hit = MatchOne(c, raw, text);
    if (FOr && hit) return true;
    if (!FOr && !hit) return false;
  }
  return !FOr;
}

bool TGridFilterMatcher::MatchOne(const TCompiled& c, const QVariant& raw, const QString& text) const {
  switch (c.Op) {
    case TGridFilterOp::IsBlank: return IsGridBlank(raw);
    case TGridFilterOp::IsNotBlank: return !IsGridBlank(raw);
    case TGridFilterOp::Contains: return text.contains(c.Text, Qt::CaseInsensitive);
    case TGridFilterOp::NotContains: return !text.contains(c.Text, Qt::CaseInsensitive);
    case TGridFilterOp::BeginsWith: return text.startsWith(c.Text, Qt::CaseInsensitive);
    case TGridFilterOp::EndsWith: return text.endsWith(c.Text, Qt::CaseInsensitive);
    default: break;
  }
  int cmp;
  if (c.HasNumber) {
    // A blank cell has no number to compare, so it satisfies only "not equal".
    if (IsGridBlank(raw)) return c.Op == TGridFilterOp::NotEquals;
    // Numbers compare as shown: "17,49" is equal to a price that shows 17,49.
    const double value =
        FColumn.Kind == TGridKind::DateTime ? static_cast<double>(GridDayNumber(raw)) : GridNumberKey(FColumn, raw);
    cmp = value < c.Number ? -1 : (value > c.Number ? 1 : 0);
  } else {
    // Without a number the display texts compare case-insensitively: Less with "M" keeps "apple"
    // and drops "Zebra".
    cmp = text.compare(c.Text, Qt::CaseInsensitive);
  }
  switch (c.Op) {
    case TGridFilterOp::Equals: return cmp == 0;
    case TGridFilterOp::NotEquals: return cmp != 0;
    case TGridFilterOp::Less: return cmp < 0;
    case TGridFilterOp::LessOrEqual: return cmp <= 0;
    case TGridFilterOp::Greater: return cmp > 0;
    case TGridFilterOp::GreaterOrEqual: return cmp >= 0;
    default: return false;
  }
}

QString GridFilterSummary(const TGridColumns& columns, const std::vector<TGridColumnFilter>& filters) {
  // The count of active column filters decides the brackets below: a lone filter needs none, even
  // with several conditions.
  int active = 0;
  for (const TGridColumnFilter& f : filters) active += f.IsEmpty() ? 0 : 1;
  QStringList parts;
  // Filters and columns are paired by index, and the loop stops at the shorter list.
  for (size_t i = 0; i < filters.size() && i < columns.size(); ++i) {
    const TGridColumnFilter& f = filters[i];
    if (f.IsEmpty()) continue;
    QStringList conditions;
    for (const TGridCondition& c : f.Conditions) {
      QString words = columns[i].Caption + QLatin1Char(' ') + GridFilterOpText(c.Op);
      // The blank tests have no value, so nothing is quoted after them.
      if (c.Op != TGridFilterOp::IsBlank && c.Op != TGridFilterOp::IsNotBlank)
        words += QLatin1Char(' ') + GridText(GridTexts::FilterQuoted).arg(c.Value);
      conditions << words;
    }
    QString joined = conditions.join(QLatin1Char(' ') + GridText(f.Or ? GridTexts::Or : GridTexts::And) + QLatin1Char(' '));
    // With two active filters, where one reads "A oder B", the result is "X und (A oder B)"; a
    // single-condition filter never gets brackets.
    if (conditions.size() > 1 && active > 1) joined = QLatin1Char('(') + joined + QLatin1Char(')');
    parts << joined;
  }
  return parts.join(QLatin1Char(' ') + GridText(GridTexts::And) + QLatin1Char(' '));
}
