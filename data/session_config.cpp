#include "data/session_config.h"

#include "shell/secret_mask.h"

#include <QFileInfo>

#include <map>

#include "platform/profile.h"
#include "shell/ebay_keys.h"
#include "shell/kiv_ini_files.h"

namespace {

// A settings file whose missing keys read as the program's defaults, so that the session's own
// loading applies the file on top of them.
class TDefaultingIni : public platform::TIniFile {
 public:
  TDefaultingIni(const std::string& fileName, std::map<std::string, std::string> defaults)
      : platform::TIniFile(fileName), FDefaults(std::move(defaults)) {}
  std::string ReadString(std::string_view section, std::string_view ident, std::string_view def) const override {
    const auto it = FDefaults.find(std::string(ident));
    if (it != FDefaults.end() && !ValueExists(section, ident)) return it->second;
    return platform::TIniFile::ReadString(section, ident, def);
  }

 private:
  std::map<std::string, std::string> FDefaults;
};

std::string Env(const char* name) {
  const QByteArray value = qgetenv(name);
  return value.toStdString();
}

void ApplyEnvironment(TeBaySession& session) {
  const std::string base = Env("VIRELO_EBAY_BASE_URL");
  if (!base.empty()) {
    session.SetFindingUrl(base + kFindingPath);
    session.SetTradingUrl(base + kTradingPath);
    session.SetEPSURL(base + kEpsPath);
    session.SetIdentityUrl(base + kIdentityPath);
    session.SetBrowseUrl(base + kBrowsePath);
    session.SetTaxonomyUrl(base + kTaxonomyPath);
  }
  const struct {
    const char* Variable;
    std::string (TeBaySession::*Get)() const;
    void (TeBaySession::*Set)(std::string);
    const char* SandboxValue;
  } credentials[] = {
      {"VIRELO_EBAY_APP_ID", &TeBaySession::AppID, &TeBaySession::SetAppID, TSandboxCredentials::AppID},
      {"VIRELO_EBAY_DEV_ID", &TeBaySession::DevID, &TeBaySession::SetDevID, TSandboxCredentials::DevID},
      {"VIRELO_EBAY_CERT_ID", &TeBaySession::CertID, &TeBaySession::SetCertID, TSandboxCredentials::CertID},
      {"VIRELO_EBAY_TOKEN", &TeBaySession::Token, &TeBaySession::SetToken, TSandboxCredentials::Token},
  };
  for (const auto& c : credentials) {
    const std::string value = Env(c.Variable);
    if (!value.empty()) (session.*c.Set)(value);
    else if (!base.empty() && (session.*c.Get)().empty()) (session.*c.Set)(c.SandboxValue);
  }
}

}  // namespace

// Defaults, then the settings file's section and the certificate key of the desktop's secret
// store, then the environment.
bool ConfigureSession(TeBaySession& session, const QString& iniFileName) {
  const std::map<std::string, std::string> defaults = {
      {"GlobalID", "EBAY-DE"},
      {"SiteID", "77"},
      {"FindingUrl", std::string("https://svcs.ebay.com") + kFindingPath},
      {"TradingUrl", std::string("https://api.ebay.com") + kTradingPath},
      {"EPSURL", std::string("https://api.sandbox.ebay.com") + kEpsPath},
      {"IdentityUrl", std::string("https://api.ebay.com") + kIdentityPath},
      {"BrowseUrl", std::string("https://api.ebay.com") + kBrowsePath},
      {"TaxonomyUrl", std::string("https://api.ebay.com") + kTaxonomyPath},
  };
  TDefaultingIni ini(iniFileName.toStdString(), defaults);
  session.LoadFromINI(ini, kSessionSection);
  // The certificate key lives in the desktop's secret store. Against a server of the environment
  // (the sandbox) it is never read: that server gets its own keys, not the user's.
  if (session.CertID().empty() && qEnvironmentVariableIsEmpty("VIRELO_EBAY_BASE_URL"))
    session.SetCertID(ReadCertId(TkivIniFile(iniFileName)).toStdString());
  ApplyEnvironment(session);
  for (const std::string& secret : {session.AppID(), session.DevID(), session.CertID(), session.Token()})
    RegisterSecret(QString::fromStdString(secret));
  return !session.AppID().empty() && !session.DevID().empty() && !session.CertID().empty() &&
         !session.Token().empty();
}
