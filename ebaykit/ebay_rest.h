// The engine of eBay's REST services with an OAuth application token (Browse, Taxonomy): each call
// is one GET whose address and headers the service names; the token is fetched when missing or
// about to expire and renewed once when eBay refuses it; failed attempts are repeated by the
// Browse retry rule; a JSON answer is kept for the reader, eBay's JSON errors become the error
// record and the first warning of a successful answer becomes a warning entry.
#pragma once

#include <string>
#include <vector>

#include "ebaykit/ebay.h"
#include "ebaykit/ebay_oauth.h"

class TeBayRestService : public TeBay {
 public:
  // The JSON body of the last successful call (padded in capacity for the JSON reader); needs
  // the component to be idle.
  const std::string& ResponseBody() const;
  // The application token the calls use: the component's own, or one it shares with another
  // component (ShareApplicationToken), so that both get by with one token.
  TeBayApplicationToken& ApplicationToken() { return *FToken; }
  // `token` must outlive the component; needs the component to be idle.
  void ShareApplicationToken(TeBayApplicationToken& token);
  // Number of token requests this component made (diagnostics and tests).
  int TokenRequests() const { return FTokenRequests; }

 protected:
  struct TRestRequest {
    std::string Url;                       // the whole address with its query
    std::vector<std::string> HeaderLines;  // besides the token's
    bool Compressed = false;               // ask for a gzip-compressed answer
  };

  // The call's name (RequestType) and its request; run on the worker.
  virtual std::string CallName() const = 0;
  virtual TRestRequest BuildRequest() const = 0;
  // The service's base address in the session (empty: the session is not valid for it).
  virtual std::string ServiceUrl() const = 0;

  bool DoCall() override;
  bool IsSessionValid() override;
  bool HasRequestObject() const override { return true; }
  bool HasResponseObject() const override { return true; }

 private:
  bool EnsureToken(std::string& token);
  bool Send(const TRestRequest& request, const std::string& token);
  bool ReadAnswer();
  void ReadErrorBody();

  std::string FResponseBody;
  TeBayApplicationToken FOwnToken;
  TeBayApplicationToken* FToken = &FOwnToken;
  int FTokenRequests = 0;
};
