/*
 * Builds the bars that sit around a grid view and keeps them in step with the model and the
 * header. The group panel draws one box per grouped column in a staircase and turns drops, clicks
 * and right-clicks into signals; it never changes the model itself. The filter bar mirrors the
 * model's filter state and only forwards the clear request. The footer paints each column's
 * summary under its header section, following resizes, moves and horizontal scrolling. The
 * navigator turns its buttons into key presses sent to the view and shows the focused record's
 * place among the visible rows.
 */
#include "widgets/grid/grid_panels.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_texts.h"
#include "widgets/grid/grid_view.h"

namespace {

// Space between boxes and the panel's left edge; the padding is the inner margin of each box, to
// which 12 px for the sort arrow are added.
constexpr int kBoxGap = 8;
constexpr int kBoxPadding = 8;

// Reads the column number carried under the grid's column MIME type; a drag without it or with a
// non-number fails the conversion and yields -1, so the panel refuses it.
int DroppedColumn(const QMimeData* mime) {
  bool ok = false;
  const int column = mime->data(QString::fromLatin1(GridColumnMimeType)).toInt(&ok);
  return ok ? column : -1;
}

}  // namespace

// -- group panel -------------------------------------------------------------------------------

TGridGroupPanel::TGridGroupPanel(TGridModel* model, QWidget* parent) : QWidget(parent), FModel(model) {
  setObjectName(QStringLiteral("GroupPanel"));
  setAcceptDrops(true);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  // Repaints on every rebuild so the boxes follow changes of grouping and group order; qOverload
  // picks the argument-less update().
  connect(model, &TGridModel::Rebuilt, this, qOverload<>(&QWidget::update));
}

// Boxes step down by half a box per level, so with font height 16 (box 24) and three grouped
// columns the height is 6+24+2*12+6 = 60; with none, one level is kept for the hint text.
QSize TGridGroupPanel::sizeHint() const {
  const int box = fontMetrics().height() + 8;
  const int levels = std::max<int>(1, static_cast<int>(FModel->GroupColumns().size()));
  return QSize(200, 6 + box + (levels - 1) * (box / 2) + 6);
}

// Rectangles in GroupColumns order, so index i matches GroupColumns()[i]; a caption 50 px wide
// gives width 50+16+12 = 78, and the next box starts at x 8+78+8 = 94, 12 px lower.
std::vector<QRect> TGridGroupPanel::BoxRects() const {
  std::vector<QRect> rects;
  const int box = fontMetrics().height() + 8;
  int x = kBoxGap;
  int y = 6;
  for (int column : FModel->GroupColumns()) {
    const QString caption = FModel->Columns()[static_cast<size_t>(column)].Caption;
    const int w = fontMetrics().horizontalAdvance(caption) + 2 * kBoxPadding + 12;
    rects.emplace_back(x, y, w, box);
    x += w + kBoxGap;
    y += box / 2;
  }
  return rects;
}

// Boxes never overlap horizontally, so at most one contains the point.
int TGridGroupPanel::ColumnAt(const QPoint& pos) const {
  const std::vector<QRect> rects = BoxRects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].contains(pos)) return FModel->GroupColumns()[i];
  return -1;
}

void TGridGroupPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const std::vector<QRect> rects = BoxRects();
  if (rects.empty()) {
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(rect().adjusted(kBoxGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, GridText(GridTexts::GroupPanelHint));
    return;
  }
  for (size_t i = 0; i < rects.size(); ++i) {
    const int column = FModel->GroupColumns()[i];
    const QRect r = rects[i];
    // Elbow from the previous box's bottom centre down to this box's mid-height, then right to its
    // left edge, showing the nesting.
    if (i > 0) {
      p.setPen(palette().color(QPalette::Mid));
      const QRect prev = rects[i - 1];
      p.drawLine(prev.center().x(), prev.bottom(), prev.center().x(), r.center().y());
      p.drawLine(prev.center().x(), r.center().y(), r.left(), r.center().y());
    }
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(palette().button());
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::ButtonText));
    // The right inset leaves room for the arrow, which is drawn kBoxPadding+3 px from the right
    // edge.
    p.drawText(r.adjusted(kBoxPadding, 0, -kBoxPadding - 12, 0), Qt::AlignLeft | Qt::AlignVCenter,
               FModel->Columns()[static_cast<size_t>(column)].Caption);
    const bool descending = FModel->ColumnOrder(column) == Qt::DescendingOrder;
    const QPoint c(r.right() - kBoxPadding - 3, r.center().y());
    QPolygon arrow;
    // Descending points down (apex below the base), ascending points up.
    if (descending) arrow << QPoint(c.x() - 4, c.y() - 2) << QPoint(c.x() + 4, c.y() - 2) << QPoint(c.x(), c.y() + 3);
    else arrow << QPoint(c.x() - 4, c.y() + 2) << QPoint(c.x() + 4, c.y() + 2) << QPoint(c.x(), c.y() - 3);
    p.setBrush(palette().color(QPalette::ButtonText));
    p.setPen(Qt::NoPen);
    p.drawPolygon(arrow);
  }
}

// Only a left-button release over a box emits; releases over gaps are ignored.
void TGridGroupPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const int column = ColumnAt(event->position().toPoint()); column >= 0) emit ColumnClicked(column);
}

void TGridGroupPanel::contextMenuEvent(QContextMenuEvent* event) {
  // The column is -1 when the click lies outside all boxes.
  emit MenuRequested(ColumnAt(event->pos()), event->globalPos());
}

void TGridGroupPanel::dragEnterEvent(QDragEnterEvent* event) {
  // Accepting only drags that carry a column keeps other drags from showing as droppable.
  if (DroppedColumn(event->mimeData()) >= 0) event->acceptProposedAction();
}

void TGridGroupPanel::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedColumn(event->mimeData()) >= 0) event->acceptProposedAction();
}

// The level counts the boxes whose centre lies left of the drop; with centres at 47 and 133, a
// drop at x 100 gives level 1, and right of all boxes it equals the number of grouped columns.
// Only x is used.
void TGridGroupPanel::dropEvent(QDropEvent* event) {
  const int column = DroppedColumn(event->mimeData());
  if (column < 0) return;
  int level = 0;
  for (const QRect& r : BoxRects())
    if (event->position().x() > r.center().x()) ++level;
  event->acceptProposedAction();
  emit ColumnDropped(column, level);
}

// -- filter summary bar ------------------------------------------------------------------------

TGridFilterBox::TGridFilterBox(TGridModel* model, QWidget* parent)
    : QWidget(parent), FModel(model), FActive(new QCheckBox(this)), FText(new QLabel(this)), FClear(new QToolButton(this)) {
  setObjectName(QStringLiteral("FilterBox"));
  FActive->setObjectName(QStringLiteral("FilterActive"));
  FActive->setToolTip(GridText(GridTexts::FilterActive));
  FText->setObjectName(QStringLiteral("FilterText"));
  // Plain text keeps user-entered filter values from being read as markup.
  FText->setTextFormat(Qt::PlainText);
  // An ignored horizontal policy stops a long summary from widening the bar; the label takes only
  // the room left.
  FText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  FClear->setObjectName(QStringLiteral("FilterClear"));
  FClear->setText(GridText(GridTexts::ClearFilter));
  FClear->setToolTip(GridText(GridTexts::ClearFilterHint));
  FClear->setAutoRaise(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(FActive);
  layout->addWidget(FText, 1);
  layout->addWidget(FClear);
  connect(FActive, &QCheckBox::toggled, this, [this](bool on) {
    // The comparison keeps Refresh's setChecked from calling SetFilterEnabled again and starting
    // another rebuild.
    if (on != FModel->FilterEnabled()) FModel->SetFilterEnabled(on);
  });
  // Clearing is left to whoever handles the signal.
  connect(FClear, &QToolButton::clicked, this, &TGridFilterBox::ClearRequested);
  connect(model, &TGridModel::Rebuilt, this, &TGridFilterBox::Refresh);
  Refresh();
}

void TGridFilterBox::Refresh() {
  const QString summary = FModel->FilterSummary();
  FActive->setChecked(FModel->FilterEnabled());
  FText->setText(summary.isEmpty() ? GridText(GridTexts::NoFilter) : summary);
  // The tooltip holds the full summary because the label may be cut off.
  FText->setToolTip(summary);
  setVisible(FModel->HasFilter());
}

// -- footer ------------------------------------------------------------------------------------

TGridFooter::TGridFooter(TGridView* view, QWidget* parent) : QWidget(parent), FView(view) {
  setObjectName(QStringLiteral("Footer"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  QHeaderView* header = view->header();
  // Cell positions depend on section sizes and order and on horizontal scrolling; values depend on
  // rebuilds.
  connect(header, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(header, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  connect(view->GridModel(), &TGridModel::Rebuilt, this, qOverload<>(&QWidget::update));
}

// One text line plus 8 px, matching the 3 px insets at top and bottom of each cell.
QSize TGridFooter::sizeHint() const { return QSize(200, fontMetrics().height() + 8); }

// An empty text means the footer draws nothing for that column.
QString TGridFooter::CellText(int column) const {
  const TGridModel* model = FView->GridModel();
  return model->SummaryText(column, model->Columns()[static_cast<size_t>(column)].Summary);
}

int TGridFooter::ViewportOffset() const {
  // Both widgets are mapped to the top-level window, so the offset holds whatever widgets lie
  // between; viewport at window x 30 and footer at 10 give 20.
  return FView->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

int TGridFooter::ColumnAt(int x) const {
  const int offset = ViewportOffset();
  // logicalIndexAt works in viewport coordinates and yields -1 beyond the last section.
  return FView->header()->logicalIndexAt(x - offset);
}

void TGridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  const QHeaderView* header = FView->header();
  const int offset = ViewportOffset();
  // The clip keeps cells scrolled out of the viewport from painting beside it.
  p.setClipRect(QRect(offset, 0, FView->viewport()->width(), height()));
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c)) continue;
    const QString text = CellText(c);
    if (text.isEmpty()) continue;
    // sectionViewportPosition already includes moves and horizontal scroll; the cell is inset 1 px
    // at the sides and 3 px at top and bottom.
    const QRect cell(offset + header->sectionViewportPosition(c) + 1, 3, header->sectionSize(c) - 2, height() - 6);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::WindowText));
    // Only the column's horizontal alignment is kept; text is always centred vertically.
    const Qt::Alignment align = FView->GridModel()->Columns()[static_cast<size_t>(c)].Alignment & Qt::AlignHorizontal_Mask;
    p.drawText(cell.adjusted(3, 0, -3, 0), static_cast<int>(align | Qt::AlignVCenter),
               fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 6));
  }
}

// Handling the tooltip event here shows the summary hint of the column under the cursor and hides
// any shown tooltip when there is none; returning true skips QWidget's own tooltip.
bool TGridFooter::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int column = ColumnAt(help->pos().x());
    const QString hint = column >= 0 ? FView->GridModel()->SummaryHint(column, FView->GridModel()->Columns()[static_cast<size_t>(column)].Summary) : QString();
    if (hint.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), hint, this);
    return true;
  }
  return QWidget::event(event);
}

void TGridFooter::contextMenuEvent(QContextMenuEvent* event) {
  const int column = ColumnAt(event->pos().x());
  // Unlike the group panel, no signal is sent outside a column.
  if (column >= 0) emit MenuRequested(column, event->globalPos());
}

// -- navigator ---------------------------------------------------------------------------------

namespace {

struct TNavButton {
  const char* Name;
  const char* Glyph;
  const char* Hint;
};

// The position of each entry is the action number passed to Move, which maps it through a key
// table in the same order.
constexpr TNavButton kNavButtons[] = {
    {"NavFirst", "|◀", GridTexts::NavFirst},   {"NavPriorPage", "◀◀", GridTexts::NavPriorPage},
    {"NavPrior", "◀", GridTexts::NavPrior},     {"NavNext", "▶", GridTexts::NavNext},
    {"NavNextPage", "▶▶", GridTexts::NavNextPage}, {"NavLast", "▶|", GridTexts::NavLast},
};

}  // namespace

TGridNavigator::TGridNavigator(TGridView* view, QWidget* parent) : QWidget(parent), FView(view), FInfo(new QLabel(this)) {
  setObjectName(QStringLiteral("Navigator"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(0);
  // Six is the number of entries in kNavButtons; each lambda captures its own index.
  for (int i = 0; i < 6; ++i) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(kNavButtons[i].Name));
    button->setText(QString::fromUtf8(kNavButtons[i].Glyph));
    button->setToolTip(GridText(kNavButtons[i].Hint));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, [this, i] { Move(i); });
    layout->addWidget(button);
  }
  FInfo->setObjectName(QStringLiteral("NavInfo"));
  layout->addSpacing(8);
  layout->addWidget(FInfo);
  layout->addStretch(1);
  connect(view->GridModel(), &TGridModel::Rebuilt, this, &TGridNavigator::Refresh);
  connect(view, &TGridView::FocusedRecordChanged, this, &TGridNavigator::Refresh);
  Refresh();
}

// Finds a button by one of the object names in kNavButtons; nullptr for any other name.
QToolButton* TGridNavigator::Button(const QString& objectName) const { return findChild<QToolButton*>(objectName); }

// Sends a synthetic key press so moving goes through the view's own key handling; first and last
// (actions 0 and 5) use Ctrl+Home and Ctrl+End. Focus is given to the view first so that later
// keys also go to it.
void TGridNavigator::Move(int action) {
  const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End};
  QKeyEvent press(QEvent::KeyPress, keys[action], action == 0 || action == 5 ? Qt::ControlModifier : Qt::NoModifier);
  FView->setFocus();
  QCoreApplication::sendEvent(FView, &press);
}

void TGridNavigator::Refresh() {
  const TGridModel* model = FView->GridModel();
  const int total = static_cast<int>(model->VisibleRows().size());
  const int focused = FView->FocusedSourceRow();
  int position = 0;
  // The position is 1-based: a focused row third in VisibleRows gives 3; with no focused row it
  // stays 0 and the label is emptied.
  if (focused >= 0) {
    const auto& rows = model->VisibleRows();
    position = static_cast<int>(std::find(rows.begin(), rows.end(), focused) - rows.begin()) + 1;
  }
  // Counts with thousands separators, as the footer shows them ("Datensatz 1 von 9.705").
  const QLocale& locale = model->Locale();
  FInfo->setText(total == 0 || position == 0
                     ? QString()
                     : GridText(GridTexts::NavRecordOf).arg(locale.toString(position), locale.toString(total)));
}
