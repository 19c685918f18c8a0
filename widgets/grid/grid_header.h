// TGridHeader: the column headers of a grid view: click to sort, drag sideways to move, drag down
// or up out of the header onto the group panel, a filter drop-down button in every filterable
// header, the filter row below the captions, hints for cut captions and the quick-customisation
// button at the right end.
#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <vector>

class TGridModel;
class QToolButton;

// The mime type of a column dragged out of the header or the column chooser: its grid column.
inline constexpr const char* GridColumnMimeType = "application/x-virelo-grid-column";

class TGridHeader;

// The filter row: one editor per column under the captions, the hint across when all are empty.
class TGridFilterRow : public QWidget {
  Q_OBJECT

 public:
  explicit TGridFilterRow(TGridHeader* header);
  void Rebuild();        // one editor per column
  void AdjustPositions();  // editors follow the sections
  void SetText(int column, const QString& text);
  QString Text(int column) const;
  QLineEdit* Editor(int column) const;

 signals:
  void TextEdited(int column, const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TGridHeader* FHeader;
  std::vector<QLineEdit*> FEditors;
};

class TGridHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit TGridHeader(TGridModel* model, QWidget* parent = nullptr);

  void SetFilterRowVisible(bool visible);
  bool FilterRowVisible() const { return FFilterRowVisible; }
  TGridFilterRow* FilterRow() const { return FFilterRow; }
  QToolButton* QuickCustomizationButton() const { return FQuickButton; }
  int CaptionHeight() const;

  QSize sizeHint() const override;
  // The rectangle of the filter drop-down button of a section, in viewport coordinates.
  QRect FilterButtonRect(int logicalIndex) const;

 signals:
  void SortClicked(int column, Qt::KeyboardModifiers modifiers);
  void FilterDropDownRequested(int column, const QPoint& globalPos);
  void ColumnDropped(int column, int visualIndex);
  void QuickCustomizationRequested(const QPoint& globalPos);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  bool viewportEvent(QEvent* event) override;
  void updateGeometries() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool OnSectionBorder(const QPoint& pos) const;
  void PlaceChildren();

  TGridModel* FModel;
  TGridFilterRow* FFilterRow;
  QToolButton* FQuickButton;
  bool FFilterRowVisible = false;
  int FHoverSection = -1;
  // A press on a caption is held back until the mouse shows whether it clicks, moves the section
  // or drags the column out of the header.
  bool FPressHeld = false;
  bool FPressForwarded = false;
  QPoint FPressPos;
  int FPressSection = -1;
  Qt::KeyboardModifiers FPressModifiers;
};
