// The Taxonomy service component: eBay's category trees over REST with an OAuth application token
// (GET under the component's base address, eBay's /commerce/taxonomy/v1), on the same engine,
// transport, time-out, abort and completion queue as the other services. Two calls: the default
// category tree of a marketplace (its id and version), and a whole tree (JSON, asked gzip-
// compressed: the tree of a large marketplace is several megabytes).
#pragma once

#include <string>

#include "ebaykit/ebay.h"
#include "ebaykit/ebay_oauth.h"

class TeBayTaxonomy : public TeBay {
 public:
  static constexpr const char* TreeIdPath = "/get_default_category_tree_id";
  static constexpr const char* TreePath = "/category_tree/";

  ~TeBayTaxonomy() override { Shutdown(); }

  std::string GetAPIVersion() const override { return "v1"; }

  // "https://api.ebay.com/commerce/taxonomy/v1"; needs the component to be idle.
  void SetBaseUrl(std::string url);
  // The next call asks for the default tree id of a marketplace ("EBAY_DE") ...
  void AskTreeId(const std::string& marketplaceId);
  // ... or for a whole tree.
  void AskTree(const std::string& categoryTreeId);
  // The JSON body of the last successful call; needs the component to be idle.
  const std::string& ResponseBody() const;
  TeBayApplicationToken& ApplicationToken() { return FToken; }

 protected:
  bool DoCall() override;
  bool IsSessionValid() override;
  bool HasRequestObject() const override { return true; }
  bool HasResponseObject() const override { return true; }

 private:
  bool EnsureToken(std::string& token);
  bool Send(const std::string& token);

  std::string FBaseUrl;
  std::string FPathAndQuery;  // of the next call
  std::string FResponseBody;
  TeBayApplicationToken FToken;
};
