/*
 * Draws and drives the grid's column header. Each section has its caption with a sort arrow and a
 * filter drop-down arrow, the header has a quick-customization button at its right, and an
 * optional filter row of line edits sits below. updateGeometries reserves room for the button and
 * the row through viewport margins, and PlaceChildren lays them into that room. The filter row
 * keeps one editor per logical section and repositions them whenever sections resize, move or
 * change in count. A left press on a section is held back: a release emits SortClicked, a sideways
 * drag is replayed to QHeaderView as a section move, and a mostly vertical drag starts a column
 * drag; column drags from elsewhere end in ColumnDropped.
 */
#include "widgets/grid/grid_header.h"

#include <QApplication>
#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QToolTip>

#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_texts.h"

namespace {

// Pixel widths reserved at a section's right end for the filter arrow and the sort arrow, and at
// the header's right end for the quick button.
constexpr int kFilterButtonWidth = 14;
constexpr int kQuickButtonWidth = 18;
constexpr int kSortArrowWidth = 12;

}  // namespace

// -- filter row ---------------------------------------------------------------------------------

TGridFilterRow::TGridFilterRow(TGridHeader* header) : QWidget(header), FHeader(header) {
  setObjectName(QStringLiteral("FilterRow"));
  // The row fills with the Base color so it reads as an input area behind its transparent,
  // frameless editors.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void TGridFilterRow::Rebuild() {
  // All editors are deleted and one new, empty editor is made per section; this runs whenever the
  // section count changes.
  for (QLineEdit* e : FEditors) delete e;
  FEditors.clear();
  const int count = FHeader->count();
  for (int c = 0; c < count; ++c) {
    auto* editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("FilterRowEditor%1").arg(c));
    editor->setFrame(false);
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    editor->setPalette(p);
    editor->setAutoFillBackground(false);
    // textEdited fires only when the user types, not on SetText, so a text set from outside is not
    // reported back as a new filter; c is the logical column.
    connect(editor, &QLineEdit::textEdited, this, [this, c](const QString& text) { emit TextEdited(c, text); });
    // Any text change repaints, because paintEvent chooses between the hint and the column lines
    // by the editors' texts.
    connect(editor, &QLineEdit::textChanged, this, [this] { update(); });
    // Focus changes of an editor also switch between the hint and the column lines, which
    // eventFilter handles.
    editor->installEventFilter(this);
    FEditors.push_back(editor);
  }
  AdjustPositions();
}

bool TGridFilterRow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) update();
  return QWidget::eventFilter(watched, event);
}

void TGridFilterRow::AdjustPositions() {
  // The editor index is the logical column, so a moved section keeps its editor and only the
  // editor's position changes.
  for (size_t c = 0; c < FEditors.size(); ++c) {
    const int logical = static_cast<int>(c);
    QLineEdit* e = FEditors[c];
    // Hidden sections and columns whose model column is not Filterable get no visible editor.
    const bool filterable = FHeader->model() && logical < FHeader->count() &&
                            static_cast<TGridModel*>(FHeader->model())->Columns()[c].Filterable;
    if (FHeader->isSectionHidden(logical) || !filterable) {
      e->hide();
      continue;
    }
    const int x = FHeader->sectionViewportPosition(logical);
    // A one-pixel inset on each side keeps the separator lines drawn by paintEvent visible between
    // editors.
    e->setGeometry(x + 1, 1, FHeader->sectionSize(logical) - 2, height() - 2);
    e->show();
  }
  update();
}

void TGridFilterRow::SetText(int column, const QString& text) {
  // The text is set only when it differs, so an editor being typed in keeps its cursor when the
  // same text comes back.
  if (QLineEdit* e = Editor(column); e && e->text() != text) e->setText(text);
}

QString TGridFilterRow::Text(int column) const {
  const QLineEdit* e = Editor(column);
  return e ? e->text() : QString();
}

QLineEdit* TGridFilterRow::Editor(int column) const {
  // Out-of-range columns, including those during a Rebuild with fewer sections, give nullptr,
  // which SetText and Text treat as "no editor".
  return column >= 0 && column < static_cast<int>(FEditors.size()) ? FEditors[static_cast<size_t>(column)] : nullptr;
}

void TGridFilterRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, height() - 1, width(), height() - 1);
  // The hint across the whole row shows only while every editor is empty and unfocused; otherwise
  // a separator is drawn at each visible section's right edge.
  bool empty = true;
  for (const QLineEdit* e : FEditors)
    if (!e->text().isEmpty() || e->hasFocus()) empty = false;
  if (!empty) {
    for (int c = 0; c < FHeader->count(); ++c) {
      if (FHeader->isSectionHidden(c)) continue;
      const int x = FHeader->sectionViewportPosition(c) + FHeader->sectionSize(c) - 1;
      p.drawLine(x, 0, x, height());
    }
    return;
  }
  p.setPen(palette().color(QPalette::PlaceholderText));
  p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, GridText(GridTexts::FilterRowHint));
}

// -- header ------------------------------------------------------------------------------------

TGridHeader::TGridHeader(TGridModel* model, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FModel(model), FFilterRow(new TGridFilterRow(this)),
      FQuickButton(new QToolButton(this)) {
  setObjectName(QStringLiteral("Header"));
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  setSortIndicatorShown(false);  // painted with the section, beside the filter button
  setSortIndicatorClearable(true);
  setTextElideMode(Qt::ElideRight);
  setStretchLastSection(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setAcceptDrops(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse tracking delivers moves with no button pressed, which the hover arrow in paintSection
  // relies on.
  setMouseTracking(true);
  FFilterRow->hide();
  FQuickButton->setObjectName(QStringLiteral("QuickCustomizationButton"));
  FQuickButton->setText(QStringLiteral("☰"));
  FQuickButton->setToolTip(GridText(GridTexts::QuickCustomization));
  FQuickButton->setAutoRaise(true);
  FQuickButton->setCursor(Qt::ArrowCursor);
  connect(FQuickButton, &QToolButton::clicked, this,
          [this] { emit QuickCustomizationRequested(FQuickButton->mapToGlobal(QPoint(0, FQuickButton->height()))); });
  connect(this, &QHeaderView::sectionResized, FFilterRow, &TGridFilterRow::AdjustPositions);
  connect(this, &QHeaderView::sectionMoved, FFilterRow, &TGridFilterRow::AdjustPositions);
  connect(this, &QHeaderView::geometriesChanged, FFilterRow, &TGridFilterRow::AdjustPositions);
  connect(this, &QHeaderView::sectionCountChanged, FFilterRow, &TGridFilterRow::Rebuild);
  PlaceChildren();
}

int TGridHeader::CaptionHeight() const { return QHeaderView::sizeHint().height(); }

QSize TGridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // The filter row is one text line plus 8 pixels, the same height that updateGeometries and
  // PlaceChildren use.
  if (FFilterRowVisible) s.setHeight(s.height() + fontMetrics().height() + 8);
  return s;
}

void TGridHeader::SetFilterRowVisible(bool visible) {
  FFilterRowVisible = visible;
  FFilterRow->setVisible(visible);
  // The margins change with visibility, so the geometries are recomputed before the children are
  // placed.
  updateGeometries();
  PlaceChildren();
}

void TGridHeader::updateGeometries() {
  const int filterHeight = FFilterRowVisible ? fontMetrics().height() + 8 : 0;
  // The right margin keeps sections from running under the quick button, and the bottom margin
  // leaves the filter row's strip below the captions.
  setViewportMargins(0, 0, kQuickButtonWidth, filterHeight);
  QHeaderView::updateGeometries();
  PlaceChildren();
}

void TGridHeader::PlaceChildren() {
  const int captions = CaptionHeight();
  // The button fills the caption height at the header's right end, inside the margin reserved for
  // it.
  FQuickButton->setGeometry(width() - kQuickButtonWidth, 0, kQuickButtonWidth, captions);
  if (FFilterRowVisible) {
    FFilterRow->setGeometry(0, captions, width() - kQuickButtonWidth, fontMetrics().height() + 8);
    FFilterRow->AdjustPositions();
  }
}

QRect TGridHeader::FilterButtonRect(int logicalIndex) const {
  // An empty rect means no button: either the column lies outside the model or it is not
  // Filterable; paintSection and mousePressEvent test for this.
  if (!FModel || logicalIndex < 0 || logicalIndex >= static_cast<int>(FModel->Columns().size()) ||
      !FModel->Columns()[static_cast<size_t>(logicalIndex)].Filterable)
    return {};
  // The button sits at the section's right end, one pixel inside its border, over the whole
  // caption height.
  const int x = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - kFilterButtonWidth - 1;
  return QRect(x, 0, kFilterButtonWidth, viewport()->height());
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  const QRect button = FilterButtonRect(logicalIndex);
  // A filtered column always shows its arrow, in the highlight color; an unfiltered one shows it
  // only while hovered.
  const bool filtered = !button.isNull() && !FModel->ColumnFilter(logicalIndex).IsEmpty();
  const bool showButton = !button.isNull() && (filtered || logicalIndex == FHoverSection);
  const bool sorted = FModel->SortColumn() == logicalIndex;
  // This room is taken from the caption's right so the elided text never runs under the arrows; a
  // sorted, hovered section loses 14 + 12 = 26 pixels.
  const int reserved = (showButton ? kFilterButtonWidth : 0) + (sorted ? kSortArrowWidth : 0);
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = rect;
  opt.section = logicalIndex;
  // The section background spans the full rect, and the label is then drawn into the narrowed
  // rect.
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
  opt.rect = rect.adjusted(0, 0, -reserved, 0);
  opt.text = model()->headerData(logicalIndex, Qt::Horizontal).toString();
  opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  // Elides to the narrowed width minus the header margin on both sides.
  opt.text = fontMetrics().elidedText(opt.text, Qt::ElideRight, opt.rect.width() - 2 * margin);
  style()->drawControl(QStyle::CE_HeaderLabel, &opt, painter, this);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  if (sorted) {
    // The sort arrow is centered in its 12-pixel slot, just left of the filter arrow's slot, or at
    // the right end when no filter arrow is shown.
    const int x = rect.right() - (showButton ? kFilterButtonWidth : 0) - kSortArrowWidth / 2 - 1;
    const int y = rect.center().y();
    QPolygon arrow;
    // The arrow points up for ascending order and down for descending.
    if (FModel->SortOrder() == Qt::AscendingOrder) arrow << QPoint(x - 4, y + 2) << QPoint(x + 4, y + 2) << QPoint(x, y - 3);
    else arrow << QPoint(x - 4, y - 2) << QPoint(x + 4, y - 2) << QPoint(x, y + 3);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
  }
  if (showButton) {
    const QPoint c(rect.right() - kFilterButtonWidth / 2 - 1, rect.center().y());
    QPolygon arrow;
    arrow << QPoint(c.x() - 4, c.y() - 2) << QPoint(c.x() + 4, c.y() - 2) << QPoint(c.x(), c.y() + 3);
    painter->setBrush(filtered ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    painter->drawPolygon(arrow);
  }
  painter->restore();
}

bool TGridHeader::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int logical = logicalIndexAt(help->pos());
    if (logical >= 0) {
      const QString caption = model()->headerData(logical, Qt::Horizontal).toString();
      // The room subtracts both arrow slots whether they are shown or not, so a caption close to
      // the section width gets a tooltip even when it is drawn in full.
      const int room = sectionSize(logical) - kFilterButtonWidth - kSortArrowWidth - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
      if (fontMetrics().horizontalAdvance(caption) > room) {
        QToolTip::showText(help->globalPos(), caption, this);
        return true;
      }
    }
    QToolTip::hideText();
    // Elsewhere any shown tooltip is hidden, and returning true keeps QHeaderView's own tooltip
    // handling from running.
    event->ignore();
    return true;
  }
  return QHeaderView::viewportEvent(event);
}

bool TGridHeader::OnSectionBorder(const QPoint& pos) const {
  // A press within the grip margin plus 2 pixels of a section edge counts as a resize grab and is
  // left to QHeaderView.
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this) + 2;
  const int logical = logicalIndexAt(pos);
  if (logical < 0) return false;
  const int left = sectionViewportPosition(logical);
  const int right = left + sectionSize(logical);
  return pos.x() < left + grip || pos.x() > right - grip;
}

void TGridHeader::mousePressEvent(QMouseEvent* event) {
  FPressHeld = false;
  FPressForwarded = false;
  // Other buttons and presses on a border go straight to QHeaderView, so resizing and its own
  // handling stay intact.
  if (event->button() != Qt::LeftButton || OnSectionBorder(event->position().toPoint())) {
    QHeaderView::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const int logical = logicalIndexAt(pos);
  if (logical >= 0 && FilterButtonRect(logical).contains(pos)) {
    // The drop-down opens below the header at the button's right edge; the press is not passed on,
    // so it neither sorts nor starts a drag.
    emit FilterDropDownRequested(logical, viewport()->mapToGlobal(QPoint(FilterButtonRect(logical).right(), height())));
    return;
  }
  // The press is only recorded; the following move or release decides whether it is a sort click,
  // a section move or a column drag.
  FPressHeld = logical >= 0;
  FPressPos = pos;
  FPressSection = logical;
  FPressModifiers = event->modifiers();
}

void TGridHeader::mouseMoveEvent(QMouseEvent* event) {
  const int hover = logicalIndexAt(event->position().toPoint());
  if (hover != FHoverSection) {
    FHoverSection = hover;
    // Repaints so that the filter arrow follows the hovered section.
    viewport()->update();
  }
  if (!FPressHeld) {
    QHeaderView::mouseMoveEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const QPoint delta = pos - FPressPos;
  // Once the press has been replayed to QHeaderView, every later move belongs to its section move.
  if (FPressForwarded) {
    QHeaderView::mouseMoveEvent(event);
    return;
  }
  // Movement below the start-drag distance changes nothing yet; the press may still become a
  // click.
  if (delta.manhattanLength() < QApplication::startDragDistance()) return;
  if (qAbs(delta.y()) > qAbs(delta.x())) {
    // Out of the header: the column travels to the group panel (or back to the chooser).
    FPressHeld = false;
    auto* mime = new QMimeData;
    // The payload is the logical column as decimal text, which dropEvent reads back with toInt.
    mime->setData(QString::fromLatin1(GridColumnMimeType), QByteArray::number(FPressSection));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect section(sectionViewportPosition(FPressSection), 0, sectionSize(FPressSection), CaptionHeight());
    // The drag image is the section's caption, and the hot spot keeps the pressed point under the
    // cursor.
    drag->setPixmap(viewport()->grab(section));
    drag->setHotSpot(FPressPos - section.topLeft());
    // exec runs the drag until it ends; the press was never forwarded, so QHeaderView sees no
    // press for this gesture.
    drag->exec(Qt::MoveAction);
    return;
  }
  // Sideways: the header moves the section as usual.
  FPressForwarded = true;
  // A synthetic press at the original press point is replayed to QHeaderView, so its section move
  // starts where the user pressed; the current move follows.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(FPressPos), event->globalPosition(), Qt::LeftButton,
                    Qt::LeftButton, FPressModifiers);
  QHeaderView::mousePressEvent(&press);
  QHeaderView::mouseMoveEvent(event);
}

void TGridHeader::leaveEvent(QEvent* event) {
  // -1 matches no section, so no section keeps its hover arrow.
  FHoverSection = -1;
  viewport()->update();
  QHeaderView::leaveEvent(event);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* event) {
  // A press that was neither forwarded nor turned into a drag is a click: SortClicked carries the
  // section and the press's modifiers, and QHeaderView never sees it.
  if (FPressHeld && !FPressForwarded) {
    FPressHeld = false;
    emit SortClicked(FPressSection, FPressModifiers);
    return;
  }
  FPressHeld = false;
  // Every other release resets the state and goes to QHeaderView, which completes a forwarded
  // section move.
  FPressForwarded = false;
  QHeaderView::mouseReleaseEvent(event);
}

void TGridHeader::dragEnterEvent(QDragEnterEvent* event) {
  // Only column drags from other widgets are accepted; a drag started in this header is refused,
  // so it cannot drop onto itself.
  if (event->mimeData()->hasFormat(QString::fromLatin1(GridColumnMimeType)) && event->source() != this)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TGridHeader::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(QString::fromLatin1(GridColumnMimeType)) && event->source() != this)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TGridHeader::dropEvent(QDropEvent* event) {
  bool ok = false;
  // A payload that is not an integer is ignored without being accepted.
  const int column = event->mimeData()->data(QString::fromLatin1(GridColumnMimeType)).toInt(&ok);
  if (!ok) return;
  const QPoint pos = event->position().toPoint();
  int visual = visualIndexAt(pos.x());
  // Beyond the last section the column goes to the end; in a section's right half it goes after
  // that section, so dropping 60 px into a 100 px section at visual index 2 gives 3.
  if (visual < 0) visual = count();
  else if (pos.x() > sectionViewportPosition(logicalIndex(visual)) + sectionSize(logicalIndex(visual)) / 2) ++visual;
  event->acceptProposedAction();
  // Emits the visual position; the column is not inserted here.
  emit ColumnDropped(column, visual);
}
