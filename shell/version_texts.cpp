/*
 * Builds the Info page's version lines from compiler macros, the Qt version at run time and the
 * version strings of the two eBay components.
 */
#include "shell/version_texts.h"

#include <QtGlobal>

#include "ebaykit/ebay.h"

QString CompilerVersionsText() {
#if defined(__clang__)
  const QString compiler = QStringLiteral("Clang %1.%2.%3").arg(__clang_major__).arg(__clang_minor__).arg(__clang_patchlevel__);
#elif defined(__GNUC__)
  const QString compiler = QStringLiteral("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#else
  const QString compiler = QStringLiteral("C++ %1").arg(__cplusplus);
#endif
  // qVersion names the Qt library loaded at run time, which may differ from the one the program
  // was built against.
  return compiler + QStringLiteral(", Qt ") + QString::fromLatin1(qVersion());
}

QString EbayApiVersionsText(const TeBay& finding, const TeBay& trading) {
  return QString::fromStdString(finding.Version()) + QStringLiteral(", ") + QString::fromStdString(trading.Version());
}
