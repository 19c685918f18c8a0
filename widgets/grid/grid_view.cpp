/*
 * Draws and drives a read-only grid on top of a tree view. The delegate paints each data cell as a
 * check box, as a picture scaled into its cell, or as elided text, and the view paints group rows
 * itself across the whole viewport width. Both use one row height, kept in the delegate and
 * returned by its sizeHint. The view changes that height while the user drags a row border (press,
 * move, release) and reports it by signal on release. Model indexes are turned into source rows
 * through the model for selection, focus, double clicks and incremental search, and a tooltip
 * appears only for cell text too wide for its cell.
 */
#include "widgets/grid/grid_view.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QDateTime>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "widgets/grid/grid_column.h"
#include "widgets/grid/grid_format.h"
#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_texts.h"

namespace {

// Maximum cost of the picture cache in kilobytes, the same unit Picture uses for each entry's cost
// (width × height × 4 bytes / 1024).
constexpr int kPictureCacheKilobytes = 32 * 1024;
// Pixels on either side of a row's bottom edge within which the mouse counts as on the border: the
// split cursor shows there, and a left press there starts a height drag.
constexpr int kBorderGrip = 3;
// Lower bound for a dragged row height, so a border dragged above its row's top still leaves a row
// of this height.
constexpr int kSmallestRowHeight = 8;
// Horizontal inset of cell text on each side; ShowCellHint uses twice this to judge whether text
// was cut.
constexpr int kTextMargin = 3;

}  // namespace

// -- delegate ----------------------------------------------------------------------------------

TGridDelegate::TGridDelegate(TGridModel* model, QObject* parent) : QStyledItemDelegate(parent), FModel(model) {
  // Cost is counted in kilobytes to match Picture's entries, so QCache drops least recently used
  // pictures once their total exceeds this.
  FPictures.setMaxCost(kPictureCacheKilobytes);
}

QPixmap TGridDelegate::Picture(const QByteArray& bytes, const QSize& room) const {
  if (bytes.isEmpty() || room.isEmpty()) return {};
  // The key covers the room size as well as the bytes, so one picture shown in cells of two sizes
  // is decoded and kept twice.
  const quint64 key = qHashMulti(0x5eed, bytes, room.width(), room.height());
  if (const QPixmap* cached = FPictures.object(key)) return *cached;
  // The declared size first: a picture too large to be sane is not decoded at all (and that is
  // kept too, so it is not read again at every repaint); the rest is decoded into the room.
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // size() reads only the header, so an oversize picture is rejected without decoding its pixels;
  // an unknown size is invalid and is skipped as well.
  const QSize declared = reader.size();
  QPixmap picture;
  if (declared.isValid() && !declared.isEmpty() && declared.width() <= GridLargestPictureSide &&
      declared.height() <= GridLargestPictureSide) {
    // E.g. 800x600 into a 100x100 room gives 100x75; 40x30 into the same room would scale to
    // 100x75, but boundedTo keeps it at 40x30, so a picture is never enlarged; expandedTo turns an
    // extreme shape such as 1000x1 (scaled to 100x0) into 100x1.
    reader.setScaledSize(declared.scaled(room, Qt::KeepAspectRatio).boundedTo(declared).expandedTo(QSize(1, 1)));
    picture = QPixmap::fromImage(reader.read());
    ++FDecodes;
  }
  // E.g. 100x75 costs 100·75·4/1024 = 29; a null picture costs 0, which is raised to 1, so a
  // rejected picture still gets a cache entry and is not examined again on the next repaint.
  const int cost = std::max(1, static_cast<int>(static_cast<qint64>(picture.width()) * picture.height() * 4 / 1024));
  FPictures.insert(key, new QPixmap(picture), cost);
  return picture;
}

// A set height applies only to data rows; group rows and automatic height use one font line plus 4
// pixels, and group rows get 4 more. With a 16-pixel font, data rows get 20 and group rows 24.
QSize TGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int text = option.fontMetrics.height() + 4;
  if (FRowHeight > 0 && !FModel->IsGroupRow(index)) return QSize(GridDefaultColumnWidth, FRowHeight);
  return QSize(GridDefaultColumnWidth, FModel->IsGroupRow(index) ? text + 4 : text);
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A negative source row means the index has no record behind it; the base delegate paints such
  // rows, and the column kind is looked up only for rows that have one.
  const int row = FModel->SourceRow(index);
  const TGridKind kind = row >= 0 ? FModel->Columns()[static_cast<size_t>(index.column())].Kind : TGridKind::Text;
  if (row < 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  if (kind != TGridKind::YesNo && kind != TGridKind::Picture) {
    PaintText(painter, option, index);
    return;
  }
  // Yes/no and picture cells first get the style's item background (selection, focus) with the
  // text cleared, and then their own check box or picture is drawn over it.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  opt.text.clear();
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  const QVariant raw = FModel->Raw(row, index.column());
  if (kind == TGridKind::YesNo) {
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (GridYes(raw) ? QStyle::State_On : QStyle::State_Off);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
    box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    return;
  }
  // The picture is fitted into the cell less one pixel on each side and centred there; a null
  // result (empty bytes, or a picture rejected or failing to decode) leaves only the background.
  const QRect room = option.rect.adjusted(1, 1, -1, -1);
  const QPixmap picture = Picture(raw.toByteArray(), room.size());
  if (picture.isNull()) return;
  painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture.size(), room), picture);
}

// Text cells are painted here rather than by the style: the countdown repaints every visible
// cell once a second, and the style's general item layout costs most of that time.
void TGridDelegate::PaintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A selected cell is filled with the highlight brush of the active or inactive colour group,
  // depending on whether the window is active; otherwise the model's background is used, if it
  // gives one.
  const bool selected = option.state & QStyle::State_Selected;
  const QVariant background = index.data(Qt::BackgroundRole);
  if (selected) {
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
  } else if (background.isValid()) {
    painter->fillRect(option.rect, background.value<QBrush>());
  }
  const QString text = index.data(Qt::DisplayRole).toString();
  // Empty text stops after the background is filled, so no font, colour or metrics are set up for
  // it.
  if (text.isEmpty()) return;
  const QVariant font = index.data(Qt::FontRole);
  // The font is referenced inside the variant rather than copied; f stays valid because the
  // variant `font` lives until the method returns.
  const QFont& f = font.isValid() ? *static_cast<const QFont*>(font.constData()) : option.font;
  QColor colour;
  if (selected) {
    colour = option.palette.color(QPalette::HighlightedText);
  } else if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid()) {
    colour = fg.value<QBrush>().color();
  } else {
    colour = option.palette.color(QPalette::Text);
  }
  const QVariant align = index.data(Qt::TextAlignmentRole);
  const Qt::Alignment alignment = align.isValid() ? align.value<Qt::Alignment>() : Qt::AlignLeft | Qt::AlignVCenter;
  const QRect room = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
  // The metrics follow the font actually drawn, so the elision width matches the painted text.
  const QFontMetrics metrics = font.isValid() ? QFontMetrics(f) : option.fontMetrics;
  // Save and restore keep this cell's font and pen from carrying over to later painting.
  painter->save();
  painter->setFont(f);
  painter->setPen(colour);
  // E.g. a 120-pixel text in a 100-pixel cell has a room of 94 (100 less two margins of 3) and is
  // cut with an ellipsis; narrower text is drawn unchanged.
  const QString shown = metrics.horizontalAdvance(text) > room.width() ? metrics.elidedText(text, Qt::ElideRight, room.width()) : text;
  painter->drawText(room, static_cast<int>(alignment), shown);
  painter->restore();
}

// -- view --------------------------------------------------------------------------------------

TGridView::TGridView(TGridModel* model, QWidget* parent)
    : QTreeView(parent), FModel(model), FHeader(new TGridHeader(model, this)), FDelegate(new TGridDelegate(model, this)) {
  setObjectName(QStringLiteral("View"));
  // The grid header is installed before setModel, so the view hands the model on to this header.
  setHeader(FHeader);
  setModel(model);
  setItemDelegate(FDelegate);
  // With uniform row heights the view does not ask the delegate for the size of every row during
  // layout.
  setUniformRowHeights(true);
  setRootIsDecorated(false);
  setItemsExpandable(true);
  setExpandsOnDoubleClick(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Only cells of editable columns open an editor.
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setAllColumnsShowFocus(true);
  setTextElideMode(Qt::ElideRight);
  setSortingEnabled(false);
  // Indentation is zero, so drawRow paints each group's branch indicator itself, using 16-pixel
  // steps.
  setIndentation(0);
  // Mouse tracking delivers moves with no button held, which mouseMoveEvent uses to show the split
  // cursor over row borders.
  setMouseTracking(true);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// The layout runs at once instead of on a later event-loop pass, so rowHeight() and
// CurrentRowHeight() already return the new height when this returns; the drag in mouseMoveEvent
// compares against that value.
void TGridView::SetRowHeight(int height) {
  FDelegate->SetRowHeight(height);
  scheduleDelayedItemsLayout();
  executeDelayedItemsLayout();
  viewport()->update();
}

int TGridView::RowHeight() const { return FDelegate->RowHeight(); }

// Follows first children down from the top until it reaches a data row. If that row is shown (top
// level, or under an expanded parent), its laid-out height is returned; otherwise the delegate's
// hint for an empty index with the view's font is returned.
int TGridView::CurrentRowHeight() const {
  QModelIndex first = FModel->index(0, 0);
  while (first.isValid() && FModel->IsGroupRow(first)) first = FModel->index(0, 0, first);
  if (first.isValid() && !FModel->IsGroupRow(first) && (!first.parent().isValid() || isExpanded(first.parent()))) return rowHeight(first);
  QStyleOptionViewItem opt;
  opt.initFrom(this);
  return FDelegate->sizeHint(opt, {}).height();
}

// Selected source rows are marked in a flag vector sized to the source row count and then
// collected in the model's visible order. The result therefore follows the shown order, not the
// order of selection, and lists each row once; negative source rows are skipped.
QList<int> TGridView::SelectedSourceRows() const {
  QList<int> rows;
  if (!selectionModel()) return rows;
  std::vector<char> selected(static_cast<size_t>(FModel->SourceRowCount()), 0);
  for (const QModelIndex& i : selectionModel()->selectedRows())
    if (const int r = FModel->SourceRow(i); r >= 0) selected[static_cast<size_t>(r)] = 1;
  for (int r : FModel->VisibleRows())
    if (selected[static_cast<size_t>(r)]) rows << r;
  return rows;
}

int TGridView::FocusedSourceRow() const { return FModel->SourceRow(currentIndex()); }

bool TGridView::FocusSourceRow(int sourceRow) {
  const QModelIndex i = FModel->IndexOfSourceRow(sourceRow);
  if (!i.isValid()) return false;
  // Every collapsed ancestor group is expanded first, so the row can become current and be
  // scrolled to; the current column is kept, or column 0 is used when there is no current cell.
  for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) expand(p);
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(i.siblingAtColumn(column));
  scrollTo(i);
  return true;
}

void TGridView::keyboardSearch(const QString& search) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // Keys typed within the platform's keyboard input interval extend one search text, and a longer
  // pause starts a new one; e.g. "k" then "i" typed quickly search for "ki". An empty search only
  // updates the time.
  if (now - FLastSearchMs > QApplication::keyboardInputInterval()) FSearchText.clear();
  FLastSearchMs = now;
  if (search.isEmpty()) return;
  FSearchText += search;
  const QModelIndex current = currentIndex();
  // Without a current cell, the column shown leftmost (visual position 0) is searched.
  const int column = current.isValid() ? current.column() : header()->logicalIndex(0);
  // Starting at the focused row (so that typing on refines the match), rows in view order.
  QModelIndex start = current.isValid() ? current.siblingAtColumn(column) : FModel->index(0, column);
  // First pass, from the current row to the end in display order, through expanded groups: a match
  // on the current row keeps it current, so further letters stay on it while it still matches.
  for (QModelIndex i = start; i.isValid(); i = indexBelow(i)) {
    if (FModel->SourceRow(i) >= 0 && FModel->DisplayText(FModel->SourceRow(i), column).startsWith(FSearchText, Qt::CaseInsensitive)) {
      setCurrentIndex(i.siblingAtColumn(column));
      return;
    }
  }
  // Second pass, from the top back to the starting row; if nothing matches, the focus stays where
  // it was.
  for (QModelIndex i = FModel->index(0, column); i.isValid() && i != start; i = indexBelow(i)) {
    if (FModel->SourceRow(i) >= 0 && FModel->DisplayText(FModel->SourceRow(i), column).startsWith(FSearchText, Qt::CaseInsensitive)) {
      setCurrentIndex(i.siblingAtColumn(column));
      return;
    }
  }
}

void TGridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!FModel->IsGroupRow(index)) {
    QTreeView::drawRow(painter, option, index);
    return;
  }
  // The rectangle spans x from 0 to the viewport width, so a group row's background covers all
  // columns and ignores column borders.
  const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
  const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
  painter->fillRect(row, selected ? palette().brush(QPalette::Highlight) : palette().brush(QPalette::AlternateBase));
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(row.bottomLeft(), row.bottomRight());
  const int level = FModel->GroupLevel(index);
  const int step = indentation() > 0 ? indentation() : 16;
  // The indicator is indented by level times step and follows horizontal scrolling through the
  // header offset; e.g. level 2, step 16 and offset 0 place it from x 32 to 48.
  const QRect branch(level * step - header()->offset(), row.top(), step, row.height());
  QStyleOption opt;
  opt.rect = branch;
  opt.state = QStyle::State_Item | QStyle::State_Children | (isExpanded(index) ? QStyle::State_Open : QStyle::State_None);
  style()->drawPrimitive(QStyle::PE_IndicatorBranch, &opt, painter, this);
  QFont bold = font();
  bold.setBold(true);
  painter->setFont(bold);
  painter->setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  // The text is column 0's display text, starting 4 pixels right of the branch indicator.
  painter->drawText(row.adjusted(branch.right() + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    FModel->data(index.siblingAtColumn(0), Qt::DisplayRole).toString());
}

void TGridView::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  // The placeholder is painted only when the model has no top-level rows, 12 pixels below the
  // viewport's top.
  if (FModel->rowCount() > 0) return;
  QPainter p(viewport());
  p.setPen(palette().color(QPalette::PlaceholderText));
  p.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, GridText(GridTexts::NoData));
}

bool TGridView::ShowCellHint(QHelpEvent* event) {
  // A hint is shown only when the text is wider than the cell less both margins, the same room
  // PaintText draws in; e.g. a 100-pixel cell leaves 94, so 94-pixel text gets no hint and
  // 95-pixel text does.
  const QModelIndex i = indexAt(event->pos());
  if (!i.isValid() || FModel->IsGroupRow(i)) return false;
  const QString text = FModel->data(i, Qt::DisplayRole).toString();
  if (text.isEmpty()) return false;
  QFont f = font();
  if (const QVariant fv = FModel->data(i, Qt::FontRole); fv.isValid()) f = fv.value<QFont>();
  const int margin = 2 * kTextMargin;
  if (QFontMetrics(f).horizontalAdvance(text) <= visualRect(i).width() - margin) return false;
  QToolTip::showText(event->globalPos(), text, viewport(), visualRect(i));
  return true;
}

bool TGridView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Every tooltip event stops here and never reaches the base view's tooltip handling; when no
    // hint is due, any tooltip already shown is hidden.
    if (!ShowCellHint(static_cast<QHelpEvent*>(event))) QToolTip::hideText();
    return true;
  }
  return QTreeView::viewportEvent(event);
}

void TGridView::keyPressEvent(QKeyEvent* event) {
  // The copy key sequence goes only to CopyRequested's receivers; the base view never receives it.
  if (event->matches(QKeySequence::Copy)) {
    emit CopyRequested();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

bool TGridView::NearRowBorder(const QPoint& pos, int* rowTop) const {
  // The row under the point and the row kBorderGrip pixels above it are both tested, so a point
  // just below a row's bottom edge still finds that edge; e.g. with a bottom at y 99, a point at y
  // 102 finds it through the row above (|102 − 99| = 3).
  const QModelIndex below = indexAt(pos);
  const QModelIndex above = indexAt(pos - QPoint(0, kBorderGrip));
  for (const QModelIndex& i : {above, below}) {
    if (!i.isValid()) continue;
    const QRect r = visualRect(i);
    if (qAbs(pos.y() - r.bottom()) <= kBorderGrip) {
      if (rowTop) *rowTop = r.top();
      return true;
    }
  }
  return false;
}

void TGridView::mousePressEvent(QMouseEvent* event) {
  int top = 0;
  // A left press on a border starts the drag and skips the base view, so the selection and current
  // cell stay unchanged.
  if (event->button() == Qt::LeftButton && NearRowBorder(event->position().toPoint(), &top)) {
    FDraggingRowBorder = true;
    FDragRowTop = top;
    return;
  }
  QTreeView::mousePressEvent(event);
}

void TGridView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (FDraggingRowBorder) {
    // The new height is the distance from the dragged row's top to the pointer, counting both
    // ends, and never less than kSmallestRowHeight; e.g. top 80 and pointer 101 give 22. All data
    // rows share this one height.
    const int height = std::max(kSmallestRowHeight, pos.y() - FDragRowTop + 1);
    // Comparing first avoids a relayout on moves that do not change the height.
    if (height != CurrentRowHeight()) SetRowHeight(height);
    return;
  }
  // The cursor is changed only when no button is held, so it is left alone during selection drags.
  if (event->buttons() == Qt::NoButton) {
    if (NearRowBorder(pos)) viewport()->setCursor(Qt::SplitVCursor);
    else viewport()->unsetCursor();
  }
  QTreeView::mouseMoveEvent(event);
}

void TGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (FDraggingRowBorder) {
    FDraggingRowBorder = false;
    // The final height is reported once, on release, not on every move.
    emit RowHeightDragged(CurrentRowHeight());
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void TGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  const int row = FModel->SourceRow(i);
  // A left double click on a data cell is passed on as a signal and is not handled by the base
  // view; all other double clicks go to the base, where group rows expand or collapse.
  if (row >= 0 && event->button() == Qt::LeftButton) {
    emit CellDblClick(row, i.column());
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void TGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // Emits only when the row changes (row number, parent or model), not when focus moves between
  // columns of the same row.
  if (current.row() != previous.row() || current.parent() != previous.parent() || current.model() != previous.model())
    emit FocusedRecordChanged(FModel->SourceRow(current));
}
