// "Verbindung prüfen": fetches an OAuth application token with the keys as typed, to tell the user
// whether eBay accepts them. Blocking; the settings dialog runs it on a worker thread.
#pragma once

#include <QString>

#include <string>

struct TKeyCheckOutcome {
  bool Accepted = false;
  QString Text;  // German, with eBay's own error text when it refused the keys
};

// `identityUrl`: the token service (the session's IdentityUrl). `timeoutSec` for the one attempt.
TKeyCheckOutcome CheckEbayKeys(const QString& appId, const QString& certId, const std::string& identityUrl,
                               int timeoutSec = 30);
