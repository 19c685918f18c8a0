/*
 * Makes a QLabel behave as a link. The mouse events set the hover and pressed flags, and every
 * change of a flag or colour goes through ApplyFontColor, which writes CurrentFontColor into the
 * palette's WindowText role. clicked is emitted only for a left-button release inside the label
 * after a left press on it.
 */
#include "shell/ui/url_lbl.h"

#include <QMouseEvent>

TUrlLbl::TUrlLbl(QWidget* parent) : TUrlLbl(QString(), parent) {}

TUrlLbl::TUrlLbl(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setCursor(Qt::PointingHandCursor);
  // Applies the blue rest colour at once, before any mouse event.
  ApplyFontColor();
}

void TUrlLbl::SetFontColor(const QColor& color) {
  FFontColor = color;
  ApplyFontColor();
}

void TUrlLbl::SetFontColorMouseMove(const QColor& color) {
  FFontColorMouseMove = color;
  ApplyFontColor();
}

void TUrlLbl::SetFontColorMouseDown(const QColor& color) {
  FFontColorMouseDown = color;
  ApplyFontColor();
}

void TUrlLbl::SetFontColorActiveLbl(const QColor& color) {
  FFontColorActiveLbl = color;
  ApplyFontColor();
}

void TUrlLbl::SetActiveLbl(bool active) {
  FActiveLbl = active;
  ApplyFontColor();
}

QColor TUrlLbl::CurrentFontColor() const {
  // Pressed beats active, and active beats hover: an active label held down shows the pressed
  // colour, while an active label under the mouse keeps the active colour.
  if (FMouseDown) return FFontColorMouseDown;
  if (FActiveLbl) return FFontColorActiveLbl;
  return FMouseOver ? FFontColorMouseMove : FFontColor;
}

void TUrlLbl::enterEvent(QEnterEvent* event) {
  FMouseOver = true;
  ApplyFontColor();
  QLabel::enterEvent(event);
}

void TUrlLbl::leaveEvent(QEvent* event) {
  FMouseOver = false;
  ApplyFontColor();
  QLabel::leaveEvent(event);
}

void TUrlLbl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    FMouseDown = true;
    ApplyFontColor();
  }
  QLabel::mousePressEvent(event);
}

void TUrlLbl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && FMouseDown) {
    FMouseDown = false;
    // The pointer may have moved away while the button was held, so hover is taken from the
    // release point; releasing outside the label cancels the click.
    FMouseOver = rect().contains(event->position().toPoint());
    ApplyFontColor();
    if (FMouseOver) emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

void TUrlLbl::ApplyFontColor() {
  // Only the WindowText role changes; every other role of the palette stays as it is.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, CurrentFontColor());
  setPalette(colours);
}
