/*
 * Answers the two Taxonomy calls from one shared category tree. TaxonomyTreeId maps a Browse
 * marketplace id to a site id by scanning site ids, and TaxonomyTree accepts only a path id that
 * is a site id before writing the whole tree. TreeWriter indexes the categories by parent once,
 * then writes them recursively under a synthetic root. Any failure becomes an eBay-shaped error
 * body from TaxonomyError.
 */
#include "sandbox/service/taxonomy_endpoint.h"

#include <unordered_map>
#include <vector>

#include "sandbox/service/browse_marketplaces.h"
#include "sandbox/service/json_writer.h"
#include "sandbox/service/site_ids.h"
#include "sandbox/service/token_endpoint.h"

namespace sandbox {
namespace {

// Upper bound of the scan in SiteIdOf; a marketplace whose site id is above it answers as not
// found.
constexpr int kHighestSiteId = 300;

// The site id of a Browse marketplace id ("EBAY_DE" gives "77"); empty for none.
std::string SiteIdOf(std::string_view marketplaceId) {
  const Marketplace* site = MarketplaceOfBrowseId(marketplaceId);
  if (!site) return {};
  // Linear scan upward, so if two site ids share a global id, the lower one is returned.
  for (int id = 0; id <= kHighestSiteId; ++id)
    if (GlobalIdOfSite(std::to_string(id)) == site->GlobalId) return std::to_string(id);
  return {};
}

Answer TaxonomyError(int status, int errorId, const std::string& message) {
  JsonWriter json;
  json.BeginObject().Key("errors").BeginArray().BeginObject()
      .Member("errorId", errorId)
      .Member("domain", "API_TAXONOMY")
      .Member("category", "REQUEST")
      .Member("message", message)
      .EndObject().EndArray().EndObject();
  return {status, kJsonContentType, json.Take(), true};
}

class TreeWriter {
 public:
  // Holds pointers into tree.Categories(), so the tree must outlive the writer, and children keep
  // their input order. A category that is its own parent is top-level. One whose parent id matches
  // no category is never reached.
  explicit TreeWriter(const CategoryTree& tree) {
    for (const Category& c : tree.Categories()) {
      if (c.ParentId == c.CategoryId) tops_.push_back(&c);
      else children_[c.ParentId].push_back(&c);
    }
  }

  // Adds a key to an object the caller has opened and still closes.
  void WriteRoot(JsonWriter& json) {
    json.Key("rootCategoryNode").BeginObject();
    json.Key("category").BeginObject().Member("categoryId", "0").Member("categoryName", "Root").EndObject();
    json.Member("categoryTreeNodeLevel", 0);
    WriteChildren(json, tops_);
    json.EndObject();
  }

 private:
  void WriteNode(JsonWriter& json, const Category& c) {
    json.BeginObject();
    json.Key("category")
        .BeginObject()
        .Member("categoryId", std::to_string(c.CategoryId))
        .Member("categoryName", c.Name)
        .EndObject();
    json.Member("categoryTreeNodeLevel", c.Level);
    const auto found = children_.find(c.CategoryId);
    // A category with no children entry is a leaf; otherwise recursion goes as deep as the tree.
    if (found == children_.end()) json.Member("leafCategoryTreeNode", true);
    else WriteChildren(json, found->second);
    json.EndObject();
  }

  void WriteChildren(JsonWriter& json, const std::vector<const Category*>& children) {
    json.Key("childCategoryTreeNodes").BeginArray();
    for (const Category* child : children) WriteNode(json, *child);
    json.EndArray();
  }

  std::vector<const Category*> tops_;
  std::unordered_map<int64_t, std::vector<const Category*>> children_;
};

}  // namespace

Answer TaxonomyTreeId(const httplib::Request& request, const CategoryTree& tree) {
  const std::string marketplace = request.get_param_value("marketplace_id");
  const std::string id = SiteIdOf(marketplace);
  if (id.empty()) return TaxonomyError(400, 62004, "The specified marketplace ID was not found.");
  JsonWriter json;
  json.BeginObject().Member("categoryTreeId", id).Member("categoryTreeVersion", std::to_string(tree.Version())).EndObject();
  return {200, kJsonContentType, json.Take(), true};
}

Answer TaxonomyTree(const std::string& treeId, const CategoryTree& tree) {
  // An id that is no site id, such as "abc", gives 404; this check also guards the dereference
  // below.
  if (!GlobalIdOfSite(treeId)) return TaxonomyError(404, 62005, "The specified category tree ID was not found.");
  JsonWriter json;
  json.BeginObject().Member("categoryTreeId", treeId).Member("categoryTreeVersion", std::to_string(tree.Version()));
  json.Key("applicableMarketplaceIds").BeginArray();
  // The list stays empty when no marketplace has this global id.
  if (const Marketplace* site = FindMarketplace(*GlobalIdOfSite(treeId))) json.String(BrowseIdOf(*site));
  json.EndArray();
  TreeWriter(tree).WriteRoot(json);
  return {200, kJsonContentType, json.EndObject().Take(), true};
}

}  // namespace sandbox
