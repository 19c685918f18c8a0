// Cells edited in place: only editable columns open an editor, the value goes to the source
// model, and the edited row keeps the focus when the edit moves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "widgets/grid/grid.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "grid_test_support.h"

namespace {

class GridEditing : public testing::Test {
 protected:
  // Sorting by the name column shows the source rows as Apfel (source row 1), Birne (source row 0)
  // and Kirsche (source row 2), and only the name column is marked editable.
  void SetUp() override {
    GridTestApp();
    Source.reset(TableModel({"Name", "Count"}, {{"Birne", 1}, {"Apfel", 2}, {"Kirsche", 3}}));
    TGridColumn name = GridColumn("Name");
    name.Editable = true;
    Grid.SetColumns({name, GridColumn("Count", TGridKind::Number)});
    Grid.SetSourceModel(Source.get());
    Grid.SortBy("ViewName", Qt::AscendingOrder);
    Grid.resize(400, 300);
    Grid.show();
  }
  // Rows here are shown rows in sorted order, not source rows, so shown row 0 is Apfel and not
  // Birne.
  QModelIndex Shown(int row, int column) { return Grid.Model()->index(row, column); }
  QString FocusedName() { return Grid.Model()->DisplayText(Grid.View->FocusedSourceRow(), 0); }

  std::unique_ptr<QStandardItemModel> Source;
  TGrid Grid;
};

TEST_F(GridEditing, OnlyEditableColumnsAcceptAValue) {
  EXPECT_TRUE(Grid.Model()->flags(Shown(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(Grid.Model()->flags(Shown(0, 1)).testFlag(Qt::ItemIsEditable));
  // The model refuses the write to the read-only count column, and the count of Apfel stays 2 in
  // the source.
  EXPECT_FALSE(Grid.Model()->setData(Shown(0, 1), 99));
  EXPECT_EQ(Source->index(1, 1).data(Qt::EditRole).toInt(), 2);
}

TEST_F(GridEditing, AColumnOverARowTheSourceKeepsReadOnlyIsNotEditable) {
  Source->item(1, 0)->setEditable(false);  // "Apfel", shown first
  // A column marked editable still reports not editable over a row whose source item is read-only,
  // while the next shown row keeps the flag.
  EXPECT_FALSE(Grid.Model()->flags(Shown(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_TRUE(Grid.Model()->flags(Shown(1, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(GridEditing, F2EditsTheFocusedCellAndTheMovedRowKeepsTheFocus) {
  Grid.View->setCurrentIndex(Shown(0, 0));  // "Apfel"
  QTest::keyClick(Grid.View, Qt::Key_F2);
  auto* editor = Grid.View->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "Apfel");
  editor->setText("Zitrone");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor hands its text over queued
  EXPECT_EQ(Source->index(1, 0).data().toString(), "Zitrone");
  // Zitrone sorts after Kirsche, so the edit moves the row from shown row 0 to the last shown row.
  EXPECT_EQ(Grid.Model()->DisplayText(Grid.Model()->VisibleRows().back(), 0), "Zitrone");  // sorted last now
  // The focus follows the edited row to its new place instead of staying on shown row 0.
  EXPECT_EQ(FocusedName(), "Zitrone");
}

TEST_F(GridEditing, ReadOnlyColumnsOpenNoEditor) {
  Grid.View->setCurrentIndex(Shown(0, 1));
  QTest::keyClick(Grid.View, Qt::Key_F2);
  EXPECT_EQ(Grid.View->viewport()->findChild<QLineEdit*>(), nullptr);
}

}  // namespace
