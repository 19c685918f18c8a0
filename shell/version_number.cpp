/*
 * Reads a version text as a decimal number, accepting only plain decimal forms with an optional
 * sign and exponent.
 */
#include "shell/version_number.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<double> VersionNumber(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
  const QString trimmed = text.trimmed();
  if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
  bool ok = false;
  // The C locale always reads a point as the decimal separator, whatever the user's locale is.
  const double number = QLocale::c().toDouble(trimmed, &ok);
  if (!ok) return std::nullopt;
  return number;
}
