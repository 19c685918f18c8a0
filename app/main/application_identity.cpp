#include "app/main/application_identity.h"

#include <QApplication>
#include <QIcon>

#include "shell/maker_facts.h"

QString DesktopFileId() { return QStringLiteral(VIRELO_APP_ID); }

void SetUpApplicationIdentity() {
  Q_INIT_RESOURCE(icons);
  QApplication::setApplicationName(QString::fromUtf8(kProductName));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kProductName));
  QGuiApplication::setDesktopFileName(DesktopFileId());
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/virelo.svg")));
}
