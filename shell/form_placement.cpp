/*
 * Computes the usable desktop over all screens and pulls a stored window rectangle onto it.
 */
#include "shell/form_placement.h"

QRect UsableDesktop(const QList<TScreenArea>& screens) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const TScreenArea& screen : screens) {
    const QRect& b = screen.Bounds;
    const QRect& w = screen.WorkArea;
    // Bounds decide, the work area gives the edge: one screen with bounds 0,0 1920x1080 and a work
    // area of 0,0 1920x1040 gives the desktop 0,0 1920x1040.
    if (b.left() < left) left = w.left();
    if (b.left() + b.width() > right) right = w.left() + w.width();
    if (b.top() < top) top = w.top();
    if (b.top() + b.height() > bottom) bottom = w.top() + w.height();
  }
  return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QRect ClampFormRect(QRect stored, QSize current, const QRect& desktop) {
  const int right = desktop.left() + desktop.width();
  const int bottom = desktop.top() + desktop.height();
  int left = stored.left(), top = stored.top(), width = stored.width(), height = stored.height();
  if (left < desktop.left()) left = desktop.left();
  if (top < desktop.top()) top = desktop.top();
  // On a desktop 1920 wide, a stored left of 1500 and a width of 600 overflow; with current width
  // 800 the result is left 1120, width 800.
  if (left + width > right) {
    left = right - current.width();
    width = current.width();
  }
  if (top + height > bottom) {
    top = bottom - current.height();
    height = current.height();
  }
  return QRect(left, top, width, height);
}
