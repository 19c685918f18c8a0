// TGridView: the table view of a grid (the grid's `View`): read-only rows of a TGridModel, several
// selectable, one focused; group rows across the whole width; incremental search in the focused
// column; row heights dragged at a row border; ellipsis and a hint for cut texts; Ctrl+C copies
// the selected rows as text.
#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeView>

class TGridModel;
class TGridHeader;

// Paints the cells: check boxes for yes/no columns, pictures decoded once in the size of their
// cell into a bounded cache,
// everything else as text with the model's colours and fonts.
class TGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TGridDelegate(TGridModel* model, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // 0: rows take the height of their text.
  void SetRowHeight(int height) { FRowHeight = height; }
  int RowHeight() const { return FRowHeight; }
  // Decoded pictures are kept up to this many kilobytes.
  void SetPictureCacheKilobytes(int kilobytes) { FPictures.setMaxCost(kilobytes); }
  int PictureDecodeCount() const { return FDecodes; }
  // The picture of a cell's bytes fitted into `room` (never enlarged), decoded at most once per
  // room while it stays in the cache; null for a picture that declares more than
  // GridLargestPictureSide pixels either way, which is never decoded.
  QPixmap Picture(const QByteArray& bytes, const QSize& room) const;

 private:
  void PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

  TGridModel* FModel;
  int FRowHeight = 0;
  mutable QCache<quint64, QPixmap> FPictures;
  mutable int FDecodes = 0;
};

class TGridView : public QTreeView {
  Q_OBJECT

 public:
  explicit TGridView(TGridModel* model, QWidget* parent = nullptr);

  TGridModel* GridModel() const { return FModel; }
  TGridHeader* GridHeader() const { return FHeader; }
  TGridDelegate* Delegate() const { return FDelegate; }

  // 0: automatic height.
  void SetRowHeight(int height);
  int RowHeight() const;
  // The height rows have now, automatic or set.
  int CurrentRowHeight() const;
  int RowHeightOf(const QModelIndex& index) const { return rowHeight(index); }

  // The source rows of the selected data rows (in the order shown), and of the focused row.
  QList<int> SelectedSourceRows() const;
  int FocusedSourceRow() const;
  // Focuses and selects a data row given by its source row; false when it is not shown.
  bool FocusSourceRow(int sourceRow);

  void keyboardSearch(const QString& search) override;

 signals:
  // A double click on a data cell (sourceRow, grid column).
  void CellDblClick(int sourceRow, int column);
  // The focused data row changed (-1: none).
  void FocusedRecordChanged(int sourceRow);
  // The user dragged a row border to this height.
  void RowHeightDragged(int height);
  void CopyRequested();

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  bool NearRowBorder(const QPoint& pos, int* rowTop = nullptr) const;
  bool ShowCellHint(QHelpEvent* event);

  TGridModel* FModel;
  TGridHeader* FHeader;
  TGridDelegate* FDelegate;
  bool FDraggingRowBorder = false;
  int FDragRowTop = 0;
  QString FSearchText;
  qint64 FLastSearchMs = 0;
};
