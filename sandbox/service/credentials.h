// The keys and the token the sandbox accepts. The defaults are sandbox-only values of the
// lengths eBay's keys have; they open nothing at eBay.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

struct SandboxCredentials {
  std::string AppID;   // Finding: X-EBAY-SOA-SECURITY-APPNAME; Trading: X-EBAY-API-APP-NAME
  std::string DevID;   // Trading: X-EBAY-API-DEV-NAME
  std::string CertID;  // Trading: X-EBAY-API-CERT-NAME
  std::string Token;   // Trading: RequesterCredentials/eBayAuthToken or X-EBAY-API-IAF-TOKEN
};

SandboxCredentials DefaultCredentials();

// "AppID=...", "DevID=...", "CertID=...", "Token=..." in this order.
std::vector<std::string> CredentialLines(const SandboxCredentials& credentials);

}  // namespace sandbox
