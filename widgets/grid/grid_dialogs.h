// The grid's own windows: the column chooser ("Feldauswahl") and the custom filter dialog
// ("Benutzerdefinierter Filter").
#pragma once

#include <QDialog>

#include "widgets/grid/grid_filter.h"

class QButtonGroup;
class QComboBox;
class QListWidget;
class QRadioButton;
class TGridModel;
class TGridView;

// A tool window listing the hidden columns; a column dragged into the header or double-clicked
// is shown again.
class TGridColumnChooser : public QDialog {
  Q_OBJECT

 public:
  TGridColumnChooser(TGridView* view, QWidget* parent);
  void Refresh();
  QListWidget* List() const { return FList; }

 signals:
  void ShowColumn(int column);

 private:
  TGridView* FView;
  QListWidget* FList;
};

// Two conditions on one column joined by "und" or "oder".
class TGridCustomFilterDialog : public QDialog {
  Q_OBJECT

 public:
  TGridCustomFilterDialog(const QString& caption, const QStringList& values, const TGridColumnFilter& current,
                          QWidget* parent = nullptr);
  TGridColumnFilter Filter() const;

  QComboBox* Operator(int i) const { return FOps[i]; }
  QComboBox* Value(int i) const { return FValues[i]; }
  QRadioButton* OrButton() const { return FOr; }

 private:
  QComboBox* FOps[2];
  QComboBox* FValues[2];
  QRadioButton* FAnd;
  QRadioButton* FOr;
};
