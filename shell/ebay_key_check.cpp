/*
 * Checks the typed keys by fetching an application token once and turns the outcome into a German
 * sentence. Blank keys fail at once, without a request.
 */
#include "shell/ebay_key_check.h"

#include "ebaykit/ebay_oauth.h"

TKeyCheckOutcome CheckEbayKeys(const QString& appId, const QString& certId, const std::string& identityUrl,
                               int timeoutSec) {
  if (appId.trimmed().isEmpty() || certId.trimmed().isEmpty())
    return {false, QStringLiteral("Bitte geben Sie App ID und Cert ID ein.")};
  TeBaySession session;
  session.SetAppID(appId.trimmed().toStdString());
  session.SetCertID(certId.trimmed().toStdString());
  session.SetIdentityUrl(identityUrl);
  TeBayHTTP http;
  // A single attempt, so that a wrong key is reported quickly instead of after several retries.
  http.SetRetries(1);
  http.SetTimeOut(static_cast<uint16_t>(timeoutSec));
  const auto layer = http.CreateLayer();
  // Error answers are read as well, so that eBay's own text can reach err.
  layer->SetReadErrorBody(true);
  TeBayApplicationToken token;
  TXenoError err;
  if (token.Fetch(*layer, session, http, err, nullptr)) {
    // The token only proves that the keys work; it is not kept.
    token.Invalidate();
    return {true, QStringLiteral("eBay hat die Schlüssel angenommen.")};
  }
  QString reason = QString::fromStdString(err.EStr);
  // The prefix is stripped, so the user sees only eBay's words.
  reason.remove(QStringLiteral("EBAY Error : "));
  if (err.EType == xekServiceError)  // eBay's OAuth error: its description and code
    return {false, QStringLiteral("eBay hat die Schlüssel abgelehnt: %1 (%2)").arg(reason, QString::fromStdString(err.ECode))};
  return {false, QStringLiteral("eBay ist nicht erreichbar: %1 (%2)").arg(reason, QString::fromStdString(err.ECode))};
}
