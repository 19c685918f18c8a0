// TFrmSelectCategory ("Kategorie auswählen"): the cached category tree, whose nodes get their
// children when they are first expanded, and the refresh of the cache ("Aktualisieren"). The main
// window keeps one dialog for the whole run, so the tree, its expanded nodes and the selection
// survive from one use to the next.
#pragma once

#include <QDialog>

#include "categories/category_refresh.h"
#include "categories/category_tree_index.h"

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmSelectCategory : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmSelectCategory(TDMDB& dm, QWidget* parent = nullptr);
  ~TFrmSelectCategory() override;

  // The id attached to the selected node: 0 for "Alle" and when nothing is selected.
  int CategoryId() const;
  // Selects the last existing node with this id; placeholders are never chosen. Without such a
  // node the previous selection stays.
  void SetCategoryId(int categoryId);
  // The text of the selected node.
  QString CategoryName() const;

  // Fills the tree afresh from the category cache: "Alle" with the top-level categories.
  void BuildTree();
  // Idle (true) or busy while the refresh runs (false).
  void SetControlsEnabled(bool enabled);
  bool IsRefreshing() const { return FRefresh.IsRunning(); }

  void done(int result) override;

 private:
  void FormCreate();
  void FormClose();
  void TreeExpanding(QTreeWidgetItem* node);
  void TreeChanging(QTreeWidgetItem* node);
  void BtnRefreshCategoriesClick();
  void UpdateOkButton();

  TDMDB& FDM;
  TCategoryRefresh FRefresh;
  TCategoryTreeIndex FIndex;
  bool FIdle = true;

  QTreeWidget* Tree;
  QPushButton* BtnOK;
  QPushButton* BtnCancel;
  QPushButton* BtnRefreshCategories;
};

// The main window's category command: preselects the category of the box's current item, shows
// the dialog and, on OK, selects the chosen category in the box; a category the box does not
// hold yet is added as ".../" + its name.
void SelectCategoryInto(TFrmSelectCategory& dialog, QComboBox& categoryBox);
