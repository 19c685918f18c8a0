/*
 * Restores and saves a window's geometry and state in the settings section named after the window.
 * Reading collects the full and available area of each screen, clamps the stored rectangle onto
 * the usable desktop, and then applies the stored state. Writing stores the state, and the bounds
 * only for a normal window.
 */
#include "shell/ui/form_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/form_placement.h"
#include "shell/kiv_ini_files.h"

namespace {

QList<TScreenArea> Screens() {
  QList<TScreenArea> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens.append({screen->geometry(), screen->availableGeometry()});
  return screens;
}

// A window whose minimum and maximum sizes are equal counts as fixed-size, so its stored width and
// height are ignored.
bool IsResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

// Minimised wins when both flags are set.
int StoredState(const QWidget* form) {
  if (form->windowState() & Qt::WindowMinimized) return fwsMinimized;
  if (form->windowState() & Qt::WindowMaximized) return fwsMaximized;
  return fwsNormal;
}

}  // namespace

void ReadFormPosition(QWidget* form, TkivIniFile& ini) {
  const QString section = form->objectName();
  const QRect desktop = UsableDesktop(Screens());
  // The current size seeds the rectangle and the Width and Height defaults, so a missing key keeps
  // the present size.
  const QSize current = form->size();
  QRect stored(ini.ReadInteger(section, QStringLiteral("Left"), 0), ini.ReadInteger(section, QStringLiteral("Top"), 0),
               current.width(), current.height());
  if (IsResizable(form)) {
    stored.setWidth(ini.ReadInteger(section, QStringLiteral("Width"), current.width()));
    stored.setHeight(ini.ReadInteger(section, QStringLiteral("Height"), current.height()));
  }
  const QRect placed = ClampFormRect(stored, current, desktop);
  form->move(placed.topLeft());
  form->resize(placed.size());
  // Without a stored state, the present one is the default. A stored minimised state matches
  // neither branch and leaves the window's state as it is.
  const int state = ini.ReadInteger(section, QStringLiteral("WindowState"), StoredState(form));
  if (state == fwsMaximized)
    form->setWindowState((form->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  else if (state == fwsNormal)
    form->setWindowState(form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void WriteFormPosition(QWidget* form, TkivIniFile& ini) {
  const QString section = form->objectName();
  const int state = StoredState(form);
  ini.WriteInteger(section, QStringLiteral("WindowState"), state);
  // A maximised or minimised window keeps the bounds of its last normal state in the file.
  if (state != fwsNormal) return;
  ini.WriteInteger(section, QStringLiteral("Left"), form->x());
  ini.WriteInteger(section, QStringLiteral("Top"), form->y());
  ini.WriteInteger(section, QStringLiteral("Width"), form->width());
  ini.WriteInteger(section, QStringLiteral("Height"), form->height());
}
