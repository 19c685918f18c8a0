// The Taxonomy service component: eBay's category trees over REST (GET under the session's
// TaxonomyUrl, eBay's /commerce/taxonomy/v1) on the REST engine of the Browse component, with the
// same application token. Two calls: the default category tree of a marketplace (its id and
// version), and a whole tree (JSON, always asked gzip-compressed: the tree of a large marketplace
// is several megabytes).
#pragma once

#include <string>

#include "ebaykit/ebay_rest.h"

class TeBayTaxonomy : public TeBayRestService {
 public:
  static constexpr const char* TreeIdPath = "/get_default_category_tree_id";
  static constexpr const char* TreePath = "/category_tree/";

  ~TeBayTaxonomy() override { Shutdown(); }

  std::string GetAPIVersion() const override { return "v1"; }

  // The next call asks for the default tree of a marketplace ("EBAY_DE") ...
  void AskTreeId(const std::string& marketplaceId);
  // ... or for a whole tree by its id ("77"). Both need the component to be idle.
  void AskTree(const std::string& categoryTreeId);

 protected:
  std::string CallName() const override { return FCallName; }
  TRestRequest BuildRequest() const override;
  std::string ServiceUrl() const override;

 private:
  std::string FCallName;
  std::string FPathAndQuery;  // of the next call, below the service's address
};
