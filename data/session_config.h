// How the data module's eBay session is configured: eBay's production endpoints and the German
// marketplace by default, the section "eBaySession" of the settings file on top, and for tests and
// the local sandbox the environment (VIRELO_EBAY_BASE_URL and the credential variables).
#pragma once

#include <QString>

#include "ebaykit/ebay_session.h"

inline constexpr const char* kSessionSection = "eBaySession";

inline constexpr const char* kFindingPath = "/services/search/FindingService/v1";
inline constexpr const char* kTradingPath = "/ws/api.dll";
inline constexpr const char* kEpsPath = "/ws/eBayISAPI.dll?EpsBasicApp";

// The credentials the local sandbox accepts unless it is told otherwise. They open nothing at eBay.
struct TSandboxCredentials {
  static constexpr const char* AppID = "VireloSa-ndbox-PRD-0000000000-00000000";
  static constexpr const char* DevID = "virelo-sandbox-dev-0000000000";
  static constexpr const char* CertID = "PRD-sandbox-cert-0000-0000-0000-0000";
  static constexpr const char* Token = "v^1.1#i^1#sandbox#virelo-local-token";
};

// Defaults, then the settings file's section (keys present there win), then the environment.
// Returns true when the session has every credential it needs.
bool ConfigureSession(TeBaySession& session, const QString& iniFileName);
