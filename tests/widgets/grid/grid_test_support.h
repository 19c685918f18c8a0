// Small table models for the grid tests.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "widgets/grid/grid_column.h"

// The application the test main made (offscreen, German locale).
inline QApplication& GridTestApp() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

// A table model whose header names its fields; cells hold raw values (EditRole).
inline QStandardItemModel* TableModel(const QStringList& fields, const std::vector<std::vector<QVariant>>& rows,
                                      QObject* parent = nullptr) {
  auto* model = new QStandardItemModel(static_cast<int>(rows.size()), static_cast<int>(fields.size()), parent);
  model->setHorizontalHeaderLabels(fields);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) model->setData(model->index(static_cast<int>(r), static_cast<int>(c)), rows[r][c], Qt::EditRole);
  return model;
}

inline TGridColumn GridColumn(const QString& name, TGridKind kind = TGridKind::Text, const QString& format = {}) {
  TGridColumn c;
  c.Name = QStringLiteral("View") + name;
  c.Field = name;
  c.Caption = name;
  c.Kind = kind;
  c.DisplayFormat = format;
  return c;
}
