// The Browse service component: eBay's REST search (GET item_summary/search under the session's
// BrowseUrl) with an OAuth application token, on the same engine, transport, time-out, retries,
// abort and completion queue as the XML services. The answer is JSON; the REST engine keeps the
// body of a successful page for the reader and turns eBay's JSON errors into the error record.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ebaykit/ebay_rest.h"

// One item_summary/search call: the query parameters in their order and the context headers.
struct TeBayBrowseSearchRequest {
  std::vector<std::pair<std::string, std::string>> Query;  // name and plain (unencoded) value
  std::string MarketplaceId;   // X-EBAY-C-MARKETPLACE-ID, e.g. "EBAY_DE"; empty: not sent
  std::string AcceptLanguage;  // the locale of a marketplace with several, e.g. "fr-BE"; empty: not sent
  std::string EndUserContext;  // X-EBAY-C-ENDUSERCTX as plain text, e.g. "contextualLocation=country=DE,zip=10115"

  void Clear();
  // Replaces the parameter `name`, or appends it.
  void SetParam(const std::string& name, std::string value);
  // The value of `name`, empty when absent.
  std::string Param(const std::string& name) const;
  // name=value pairs joined by '&', each value percent-encoded.
  std::string QueryString() const;
  // The header lines of the search besides the token, in this order: marketplace, its locale
  // (Accept-Language), end-user context (its value percent-encoded as eBay asks),
  // "Accept: application/json".
  std::vector<std::string> HeaderLines() const;
};

// Percent-encodes everything but the unreserved characters of RFC 3986.
std::string XenoUrlEncode(const std::string& text);

class TeBayBrowse : public TeBayRestService {
 public:
  static constexpr const char* SearchPath = "/item_summary/search";

  ~TeBayBrowse() override { Shutdown(); }

  std::string GetAPIVersion() const override { return "v1"; }

  // The request of the next call; needs the component to be idle.
  TeBayBrowseSearchRequest& SearchRequest();

 protected:
  std::string CallName() const override { return "search"; }
  TRestRequest BuildRequest() const override;
  std::string ServiceUrl() const override;

 private:
  TeBayBrowseSearchRequest FSearchRequest;
};
