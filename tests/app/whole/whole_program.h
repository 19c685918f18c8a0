// The whole program as a user drives it: the main window against the sandbox over HTTP, with the
// controls found by their names and worked with the mouse and the keyboard. Dialogs of the
// program's own (task dialogs) are answered by the fixture's script; windows a command opens are
// handled by a step queued before the command runs.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "../main/gui_fixture.h"
#include "sandbox_everything.h"

namespace whole {

// While the next command waits for its modal window, `act` runs on it.
template <class Dialog>
void WhenOpens(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no " << Dialog::staticMetaObject.className() << " opened";
    act(*dialog);
  });
}

// Clicks the entry with this text in the pop-up menu that is open now.
inline void ClickMenuEntry(const QString& entry) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no menu opened";
  for (QAction* action : menu->actions())
    if (action->text() == entry) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
  menu->close();
  FAIL() << "the menu has no entry " << entry.toStdString();
}

// While the next click waits for its pop-up menu, the entry with this text is clicked; `before`
// runs first (to queue the step for a window the entry opens).
inline void WhenMenuOpens(const QString& entry, std::function<void()> before = {}) {
  QTimer::singleShot(0, [entry, before] {
    if (before) before();
    ClickMenuEntry(entry);
  });
}

template <class Widget>
Widget& Named(QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromUtf8(name));
  if (!widget) throw std::runtime_error(std::string("no control ") + name);
  return *widget;
}

inline void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }

inline void ClickButton(QWidget& dialog, const char* name) { Click(Named<QPushButton>(dialog, name)); }

// The ribbon button that runs this command.
inline TRibbonButton& RibbonButton(TFrmMain& w, const char* action) {
  for (TRibbonGroup* group : w.Ribbon()->Groups())
    for (TRibbonButton* button : group->Buttons())
      if (button->Action() && button->Action()->objectName() == QString::fromUtf8(action)) return *button;
  throw std::runtime_error(std::string("no ribbon button for ") + action);
}

inline void ClickRibbon(TFrmMain& w, const char* action) { Click(RibbonButton(w, action)); }

// Clears the keyword box and types the text into it, as a user does.
inline void TypeKeywords(TFrmMain& w, const QString& text) {
  auto& box = Named<QComboBox>(w, "CbxSearchText");
  box.lineEdit()->setFocus();
  box.lineEdit()->selectAll();
  QTest::keyClick(box.lineEdit(), Qt::Key_Delete);
  QTest::keyClicks(box.lineEdit(), text);
}

// Types the text that finds every listing and ticks "Auch in Beschreibung suchen", which it needs.
inline void KeyInEverything(TFrmMain& w) {
  TypeKeywords(w, kEverything);
  auto& description = Named<QCheckBox>(w, "ChkIncludeDescription");
  if (!description.isChecked()) Click(description);
}

// Runs the search from the ribbon's "Suchen" until the window is idle again.
inline bool SearchByRibbon(TFrmMain& w) {
  ClickRibbon(w, "ActSearch");
  return PumpEventsUntil([&w] { return w.ControlsEnabled(); });
}

// The grid's rows as shown (groups left out), by the source row they show.
inline std::vector<int> ShownRows(TFrmMain& w) { return w.Grd()->Model()->VisibleRows(); }

// The display text of a cell of the result grid for a source row.
inline QString CellText(TFrmMain& w, int sourceRow, const char* column) {
  TGridModel* model = w.Grd()->Model();
  const QModelIndex row = model->IndexOfSourceRow(sourceRow);
  return model->data(model->index(row.row(), w.Grd()->ColumnIndex(QString::fromUtf8(column)), row.parent()))
      .toString();
}

// Clicks a shown row of the grid (with Ctrl: added to the selection).
inline void ClickRow(TFrmMain& w, int sourceRow, Qt::KeyboardModifiers modifiers = {}) {
  TGridView* view = w.Grd()->View;
  const QModelIndex index = w.Grd()->Model()->IndexOfSourceRow(sourceRow);
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

// The centre of a column's header section.
inline QPoint HeaderPoint(TFrmMain& w, const char* column) {
  QHeaderView* header = w.Grd()->View->header();
  const int section = w.Grd()->ColumnIndex(QString::fromUtf8(column));
  w.Grd()->View->scrollTo(w.Grd()->Model()->index(0, section));
  // Near the top: a shown filter row takes the lower part of the header.
  return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 6};
}

}  // namespace whole
