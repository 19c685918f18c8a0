/*
 * Sets the wait cursor only when a GUI application exists, and the destructor restores only what
 * it set.
 */
#include "data/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  FActive = true;
}

TBusyCursor::~TBusyCursor() {
  if (FActive) QGuiApplication::restoreOverrideCursor();
}
