// A Qt application for the grid tests (offscreen, German locale), and small table models.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QStandardItemModel>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "app/grid/grid_column.h"

inline QApplication& GridTestApp() {
  static int argc = 1;
  static char name[] = "grid_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* a = new QApplication(argc, argv);
    return a;
  }();
  return *app;
}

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
