#include "app/main/application_identity.h"

#include <QApplication>
#include <QIcon>

#include "shell/maker_facts.h"

QString DesktopFileId() { return QStringLiteral(VIRELO_APP_ID); }

void SetUpApplicationIdentity() {
  Q_INIT_RESOURCE(icons);
  QApplication::setApplicationName(QString::fromUtf8(kProductName));
  // No display name of its own: Qt would append it to every window title ("Fehler — Virelo").
  QGuiApplication::setDesktopFileName(DesktopFileId());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/virelo.svg")));
}
