/*
 * Prepares one of two Taxonomy GETs: each Ask method sets the call name and a path holding its
 * URL-encoded parameter, and BuildRequest appends that path to the session's Taxonomy address.
 */
#include "ebaykit/ebay_taxonomy.h"

#include "ebaykit/ebay_browse.h"

void TeBayTaxonomy::AskTreeId(const std::string& marketplaceId) {
  CheckNotBusy();
  FCallName = "getDefaultCategoryTreeId";
  FPathAndQuery = std::string(TreeIdPath) + "?marketplace_id=" + XenoUrlEncode(marketplaceId);
}

void TeBayTaxonomy::AskTree(const std::string& categoryTreeId) {
  CheckNotBusy();
  FCallName = "getCategoryTree";
  FPathAndQuery = std::string(TreePath) + XenoUrlEncode(categoryTreeId);
}

// This stays empty until an Ask method has run, so the session check fails for a component that
// has nothing asked.
std::string TeBayTaxonomy::ServiceUrl() const { return FPathAndQuery.empty() ? std::string() : Session()->TaxonomyUrl(); }

TeBayRestService::TRestRequest TeBayTaxonomy::BuildRequest() const {
  return {Session()->TaxonomyUrl() + FPathAndQuery, {"Accept: application/json"}, true};
}
