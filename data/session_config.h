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
inline constexpr const char* kIdentityPath = "/identity/v1/oauth2/token";
inline constexpr const char* kBrowsePath = "/buy/browse/v1";
inline constexpr const char* kTaxonomyPath = "/commerce/taxonomy/v1";

// The credentials virelo-sandbox accepts unless it is told otherwise (its --print-credentials).
// They open nothing at eBay.
struct TSandboxCredentials {
  static constexpr const char* AppID = "Virelo-Sandbox-SBX-5f3a91c2e-7d04b6a";
  static constexpr const char* DevID = "virelo-sandbox-dev-0000-000001";
  static constexpr const char* CertID = "SBX-5f3a91c2e7d0-4b6a-41e8-9c2d-73ab";
  static constexpr const char* Token =
      "AgAAAA**AQAAAA**VireloSandbox**NotAnEbayToken**0123456789abcdef0123456789abcdef0123456789abcdef0";
};

// Defaults, then the settings file's section (keys present there win), then the environment.
// Returns true when the session has every credential it needs.
bool ConfigureSession(TeBaySession& session, const QString& iniFileName);
