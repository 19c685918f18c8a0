/*
 * Serves the Taxonomy API's two calls. TreeId turns a Browse marketplace id into its numeric site
 * id, used as the category tree id, and Tree turns a tree id back into a marketplace and writes
 * the whole category tree as nested JSON. Both calls first require a valid bearer token and give
 * refusals in the Browse error format under the taxonomy domain. TreeWriter indexes the categories
 * by parent once, then writes them recursively below a made-up root.
 */
#include "sandbox/service/taxonomy_endpoint.h"

#include <unordered_map>
#include <vector>

#include "sandbox/service/browse_errors.h"
#include "sandbox/service/browse_marketplaces.h"
#include "sandbox/service/json_writer.h"
#include "sandbox/service/site_ids.h"
#include "sandbox/service/token_endpoint.h"

namespace sandbox {
namespace {

// The HTTP status comes from the error itself.
Answer Refusal(const BrowseError& error) { return {error.Status, kJsonContentType, WriteBrowseErrors(error), true}; }

BrowseError TaxonomyError(int status, int errorId, std::string message) {
  BrowseError error;
  error.Status = status;
  error.ErrorId = errorId;
  error.Domain = "API_TAXONOMY";
  error.Message = std::move(message);
  return error;
}

// eBay's CategoryTreeNode, depth first: category, level, then the children or the leaf mark.
class TreeWriter {
 public:
  // A category that is its own parent counts as top level; every other one is filed under its
  // parent id, keeping the catalogue's order within each group. Only pointers are kept, so the
  // tree must outlive the writer; a category whose parent id names no category is never reached.
  explicit TreeWriter(const CategoryTree& tree) {
    for (const Category& c : tree.Categories()) {
      if (c.ParentId == c.CategoryId) tops_.push_back(&c);
      else children_[c.ParentId].push_back(&c);
    }
  }

  void WriteRoot(JsonWriter& json) const {
    json.Key("rootCategoryNode").BeginObject();
    // The root has id 0, name Root and level 0, so top-level categories are written at level 1.
    json.Key("category").BeginObject().Member("categoryId", "0").Member("categoryName", "Root").EndObject();
    json.Member("categoryTreeNodeLevel", 0);
    WriteChildren(json, tops_, 1);
    json.EndObject();
  }

 private:
  // Recursion goes as deep as the tree does.
  void WriteNode(JsonWriter& json, const Category& c, int level) const {
    json.BeginObject();
    json.Key("category")
        .BeginObject()
        .Member("categoryId", std::to_string(c.CategoryId))
        .Member("categoryName", c.Name)
        .EndObject();
    json.Member("categoryTreeNodeLevel", level);
    // A category with no children gets leafCategoryTreeNode true rather than an empty
    // childCategoryTreeNodes array.
    const auto found = children_.find(c.CategoryId);
    if (found == children_.end()) json.Member("leafCategoryTreeNode", true);
    else WriteChildren(json, found->second, level + 1);
    json.EndObject();
  }

  void WriteChildren(JsonWriter& json, const std::vector<const Category*>& children, int level) const {
    json.Key("childCategoryTreeNodes").BeginArray();
    for (const Category* child : children) WriteNode(json, *child, level);
    json.EndArray();
  }

  std::vector<const Category*> tops_;
  std::unordered_map<int64_t, std::vector<const Category*>> children_;
};

}  // namespace

Answer TaxonomyEndpoint::TreeId(const httplib::Request& request, UtcMillis now) const {
  if (!HasValidBearerToken(request, tokens_, now)) return Refusal(InvalidAccessToken());
  const Marketplace* site = MarketplaceOfBrowseId(request.get_param_value("marketplace_id"));
  // A marketplace unknown to Browse and one with no site id both end in error 62004.
  const auto id = site ? SiteIdOfGlobalId(site->GlobalId) : std::nullopt;
  if (!id) return Refusal(TaxonomyError(400, 62004, "The specified marketplace ID was not found."));
  JsonWriter json;
  json.BeginObject()
      .Member("categoryTreeId", std::string(*id))
      .Member("categoryTreeVersion", std::to_string(tree_.Version()))
      .EndObject();
  return {200, kJsonContentType, json.Take(), true};
}

Answer TaxonomyEndpoint::Tree(const httplib::Request& request, UtcMillis now) const {
  if (!HasValidBearerToken(request, tokens_, now)) return Refusal(InvalidAccessToken());
  // A request without the capture gets an empty id, which matches no site and so leads to the 404.
  const std::string treeId = request.matches.size() > 1 ? request.matches[1].str() : std::string();
  const auto globalId = GlobalIdOfSite(treeId);
  // The id must be in the site table and must also name a marketplace known to the catalogue code.
  const Marketplace* site = globalId ? FindMarketplace(*globalId) : nullptr;
  if (!site) return Refusal(TaxonomyError(404, 62005, "The specified category tree ID was not found."));
  JsonWriter json;
  json.BeginObject().Member("categoryTreeId", treeId).Member("categoryTreeVersion", std::to_string(tree_.Version()));
  json.Key("applicableMarketplaceIds").BeginArray();
  // With no Browse id the array is written empty.
  if (!BrowseIdOf(*site).empty()) json.String(BrowseIdOf(*site));
  json.EndArray();
  // The root is written as a member of the still open top-level object, which the return statement
  // closes.
  TreeWriter(tree_).WriteRoot(json);
  return {200, kJsonContentType, json.EndObject().Take(), true};
}

}  // namespace sandbox
