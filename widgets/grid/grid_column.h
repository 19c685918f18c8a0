// The columns of a grid: which field of the model each shows, how, and whether the user may sort,
// filter and group by it.
#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <map>
#include <vector>

// Role under which a model may hand out a cell's raw value (a number, a date-time, a text);
// models that do not answer it are read through Qt::EditRole.
inline constexpr int GridRawRole = Qt::UserRole + 100;
// Role under which a model may name the field of a column (its header section); otherwise the
// header's display text is the field name.
inline constexpr int GridFieldRole = Qt::UserRole + 101;

enum class TGridKind {
  Text,      // the value's text
  Number,    // formatted with DisplayFormat ("0.00", "#", "0.#", or none)
  YesNo,     // "Y"/"N" (or a bool) as a check box with "Ja"/"Nein"; empty is unticked
  DateTime,  // a date-time (a QDateTime or days since 1899-12-30 as a double); groups and filters by day
  Picture,   // image bytes, decoded when painted
  Custom,    // the model's own display text (Qt::DisplayRole); sorted by the raw value
};

enum class TGridSummary { None, Sum, Min, Max, Count, Average };

struct TGridColumn {
  QString Name;     // object name, e.g. "ViewNr"; also the key in stored layouts
  QString Field;    // the model's field
  QString Caption;  // header text
  int Width = 0;    // 0: the grid's default width
  bool Visible = true;
  TGridKind Kind = TGridKind::Text;
  QString DisplayFormat;
  Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool Editable = false;  // edited in place (F2 or a click into the focused cell), written to the model
  bool Sortable = true;
  bool Filterable = true;
  bool Groupable = true;
  TGridSummary Summary = TGridSummary::None;  // footer summary at start
  std::map<long long, QString> ValueNames;     // texts shown for whole-number values (a lookup)
  // A column the program computes instead of a field of the model: the raw value of a source
  // row, read like a field's (Field stays empty; never edited). It is read anew after every
  // change of the source's rows or cells, so it may depend on any field of its row.
  std::function<QVariant(int sourceRow)> Computed;
};

inline constexpr int GridDefaultColumnWidth = 64;
// A picture cell shows nothing for a picture larger than this either way.
inline constexpr int GridLargestPictureSide = 4000;

using TGridColumns = std::vector<TGridColumn>;
