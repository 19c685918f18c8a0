/*
 * Builds the two addresses the program derives from its maker constants: the URL of the version
 * file and a mailto link to the contact address.
 */
#include "shell/maker_facts.h"

QString PadFileUrl() {
  QString server = qEnvironmentVariable("VIRELO_EBAY_BASE_URL");
  if (server.isEmpty()) server = QString::fromUtf8(kMakerServer);
  while (server.endsWith('/')) server.chop(1);
  return server + QString::fromUtf8(kPadPath);
}

QUrl ContactMailUrl(const QString& productName, const QString& productVersion) {
  // Percent-encoding turns the blank into %20, so the subject survives strict parsing of the
  // mailto URL.
  const QByteArray subject = QUrl::toPercentEncoding(productName + ' ' + productVersion);
  return QUrl(QStringLiteral("mailto:%1?subject=%2")
                  .arg(QString::fromUtf8(kContactAddress), QString::fromLatin1(subject)),
              QUrl::StrictMode);
}
