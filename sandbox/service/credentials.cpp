/*
 * Supplies the built-in sandbox credentials and writes any set of credentials as NAME=value lines.
 */
#include "sandbox/service/credentials.h"

namespace sandbox {

SandboxCredentials DefaultCredentials() {
  // The values follow the order of SandboxCredentials' fields: AppID, DevID, CertID, Token.
  return {
      "Virelo-Sandbox-SBX-5f3a91c2e-7d04b6a",
      "virelo-sandbox-dev-0000-000001",
      "SBX-5f3a91c2e7d0-4b6a-41e8-9c2d-73ab",
      "AgAAAA**AQAAAA**VireloSandbox**NotAnEbayToken**0123456789abcdef0123456789abcdef0123456789abcdef0",
  };
}

std::vector<std::string> CredentialLines(const SandboxCredentials& credentials) {
  return {"AppID=" + credentials.AppID, "DevID=" + credentials.DevID,
          "CertID=" + credentials.CertID, "Token=" + credentials.Token};
}

}  // namespace sandbox
