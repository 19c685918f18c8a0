// The bars around a grid view: the group panel above, the filter summary bar, the footer with its
// summaries below the rows, and the navigator.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;
class TGridModel;
class TGridView;

// Grouped columns as boxes from left to right; a column dragged from the header onto it is
// grouped at the place it is dropped.
class TGridGroupPanel : public QWidget {
  Q_OBJECT

 public:
  TGridGroupPanel(TGridModel* model, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  // The grouped column at a point, -1 for none.
  int ColumnAt(const QPoint& pos) const;

 signals:
  void ColumnDropped(int column, int level);
  void ColumnClicked(int column);
  void MenuRequested(int column, const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::vector<QRect> BoxRects() const;
  TGridModel* FModel;
};

// The active filter in words, a check box that switches it off and a button that clears it.
class TGridFilterBox : public QWidget {
  Q_OBJECT

 public:
  TGridFilterBox(TGridModel* model, QWidget* parent = nullptr);
  void Refresh();
  QCheckBox* ActiveBox() const { return FActive; }
  QLabel* TextLabel() const { return FText; }
  QToolButton* ClearButton() const { return FClear; }

 signals:
  void ClearRequested();

 private:
  TGridModel* FModel;
  QCheckBox* FActive;
  QLabel* FText;
  QToolButton* FClear;
};

// One summary per column under the rows, aligned with the header's sections.
class TGridFooter : public QWidget {
  Q_OBJECT

 public:
  TGridFooter(TGridView* view, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QString CellText(int column) const;

 signals:
  void MenuRequested(int column, const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int ColumnAt(int x) const;
  // Where the view's rows start, in the footer's coordinates.
  int ViewportOffset() const;
  TGridView* FView;
};

// Moving buttons only: first, previous page, previous, next, next page, last.
class TGridNavigator : public QWidget {
  Q_OBJECT

 public:
  TGridNavigator(TGridView* view, QWidget* parent = nullptr);
  void Refresh();
  QToolButton* Button(const QString& objectName) const;

 private:
  void Move(int action);
  TGridView* FView;
  QLabel* FInfo;
};
