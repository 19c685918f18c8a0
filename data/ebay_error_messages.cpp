/*
 * Turns the error records of the eBay components into German texts of the form "Fehlercode code -
 * text" followed by the calling function, and decides which errors are not shown. Function names
 * come from request class names with fixed prefixes and suffixes removed. Finding and Browse
 * replace eBay's own text for some codes, while Trading always passes it through.
 */
#include "data/ebay_error_messages.h"

#include <QUrl>

#include "ebaykit/ebay_browse_retry.h"

namespace {

QString Format(const QString& code, const QString& text, const QString& function) {
  // Example: code "18", text "x" and function "FindItemsAdvanced" give "Fehlercode 18 - x", a
  // blank line, and "Funktion: FindItemsAdvanced".
  return QStringLiteral("Fehlercode %1 - %2\n\nFunktion: %3").arg(code, text, function);
}

}  // namespace

QString FindingFunctionName(const QString& requestClassName) {
  QString name = requestClassName;
  // remove drops every occurrence, not only at the ends: "TeBayF_FindItemsAdvancedRequest" becomes
  // "FindItemsAdvanced".
  return name.remove(QStringLiteral("TeBayF_")).remove(QStringLiteral("Request"));
}

QString TradingFunctionName(const QString& requestClassName) {
  QString name = requestClassName;
  // "RequestType" is removed before "Request": in the other order
  // "TeBayT_GetCategoriesRequestType" would become "GetCategoriesType".
  return name.remove(QStringLiteral("TeBayT_")).remove(QStringLiteral("RequestType")).remove(QStringLiteral("Request"));
}

QString FindingErrorText(const TXenoError& error, const QString& function) {
  const QString code = QString::fromStdString(error.ECode);
  bool numeric = false;
  const int value = code.toInt(&numeric);
  QString text;
  // A code that is not a number maps to -1, so it falls to the default and keeps the record's own
  // text; the code itself is shown as received in either case.
  switch (numeric ? value : -1) {
    case 18: text = QStringLiteral("Ungültige PLZ für die eBay-Plattform"); break;
    case 24: text = QStringLiteral("Ungültiger Zeitbereich"); break;
    case 28: text = QStringLiteral("Verkäufername existiert nicht"); break;
    default: text = QString::fromStdString(error.EStr);
  }
  return Format(code, text, function);
}

QString TradingErrorText(const TXenoError& error, const QString& function) {
  return Format(QString::fromStdString(error.ECode), QString::fromStdString(error.EStr), function);
}

QString FindingSwitchedOffNote(const QString& findingUrl) {
  // eBay's production Finding host; the sandbox of eBay and any local address keep working.
  const QUrl url(findingUrl);
  // Only this exact host, compared without case, gets the note; an address that does not parse has
  // an empty host and gets none.
  if (url.host().compare(QLatin1String("svcs.ebay.com"), Qt::CaseInsensitive) != 0) return {};
  return QStringLiteral(
      "eBay hat die Finding-Schnittstelle 2025 abgeschaltet. Wählen Sie unter „Info/Einstellungen“ auf der Seite "
      "„Sucheinstellungen“ bei „eBay-Schnittstelle“ die „Browse API“.");
}

bool IsSilentFindingError(const TXenoError& error) { return error.ECode == "1"; }

QString BrowseErrorText(const TXenoError& error, const QString& function) {
  const QString code = QString::fromStdString(error.ECode);
  QString text = QString::fromStdString(error.EStr);
  // The branches are tried in order: refused keys, then a refused token (code 1001, or 401 from
  // the transport), then the daily limit. The two limit branches return at once and show 429
  // instead of the record's code; the others fall through to Format with the original code.
  if (code == QLatin1String("invalid_client"))
    text = QStringLiteral("Anwendungs- oder Zertifikatsschlüssel wurden von eBay abgelehnt");
  else if (code == QLatin1String("1001") || (error.EType == xekTransport && code == QLatin1String("401")))
    text = QStringLiteral("Die Anmeldung bei eBay (OAuth-Token) wurde abgelehnt");
  else if (code == QLatin1String(kBrowseDailyLimitCode) && function.contains(QLatin1String("CategoryTree")))
    // The category tree comes from the Taxonomy API, whose limit is its own.
    return Format(QStringLiteral("429"),
                  QStringLiteral("eBay nimmt heute keine weiteren Kategorieabrufe dieser Anwendung an: Das tägliche "
                                 "Aufruflimit der Taxonomy API ist erreicht. Bitte versuchen Sie es später erneut."),
                  function);
  else if (code == QLatin1String(kBrowseDailyLimitCode))  // shown under eBay's status, 429
    return Format(QStringLiteral("429"),
                  QStringLiteral("eBay nimmt heute keine weiteren Suchanfragen dieser Anwendung an: Das tägliche "
                                 "Aufruflimit der Browse API (standardmäßig 5.000 Aufrufe pro Anwendung und Tag) ist "
                                 "erreicht. Bitte versuchen Sie es später erneut."),
                  function);
  return Format(code, text, function);
}

// Only the error type is looked at here; unlike Finding, no code is silent.
bool IsSilentBrowseError(const TXenoError& error) { return error.EType == xekAborted; }
