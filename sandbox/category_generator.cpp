/*
 * Builds a category tree of German names from a seed. One top-level draft is made per topic, up to
 * the requested count. GrowTree then keeps picking an open node, fills that node's shuffled pool
 * of child names the first time it is picked, and pops one name to add a child, until the count is
 * reached or no node has names left. Drafts refer to their parents by position, and a top-level
 * draft points at itself. NumberCategories turns those positions into rising ids, and CategoryTree
 * recomputes levels and leaf flags from the links.
 */
#include "sandbox/category_generator.h"

#include <algorithm>
#include <string>

#include "sandbox/random.h"
#include "sandbox/topics.h"

namespace sandbox {
namespace {

const std::vector<std::string_view> kGeneralKinds = {"Zubehör", "Ersatzteile", "Sonstige"};
const std::vector<std::string_view> kOfferFacets = {
    "Neuware",    "Gebrauchtware", "Defekt & Bastler", "Sets & Konvolute",
    "Restposten", "Vintage",       "Sonstige"};
const std::vector<std::string_view> kFinalFacets = {"Original",    "Nachbau", "Sammlerstücke",
                                                    "Ersatzteile", "Zubehör", "Sonstige"};

// A category under construction: parent indexes the drafts vector, level starts at 1 for top-level
// drafts, and topic indexes Topics().
struct Draft {
  std::string name;
  uint32_t parent;
  int level;
  int topic;
  std::vector<std::string> pool;  // names left for children, filled on first use
  // Kept apart from pool.empty(), because a pool emptied by use must not be refilled by
  // PreparePool.
  bool poolReady = false;
  int64_t id = 0;
};

std::vector<std::string> Strings(const std::vector<std::string_view>& names) {
  return {names.begin(), names.end()};
}

// Brands as categories below a product ("Samsung Fernseher"), or alone below "Sonstige".
std::vector<std::string> BrandNames(const Topic& topic, const std::string& parentName) {
  std::vector<std::string> names;
  for (std::string_view brand : topic.Brands)
    names.push_back(parentName == "Sonstige" ? std::string(brand)
                                             : std::string(brand) + " " + parentName);
  names.push_back("Andere Marken");
  return names;
}

// Child names depend on the child's level: topic groups, then general kinds plus products, then
// brands, then offer facets. With kMaxCategoryLevel at 6, the default case serves level-6 children
// only.
std::vector<std::string> ChildNameCandidates(const Draft& parent) {
  const Topic& topic = Topics()[parent.topic];
  switch (parent.level + 1) {
    case 2:
      return Strings(topic.Groups);
    case 3: {
      std::vector<std::string> names = Strings(kGeneralKinds);
      for (const Product& p : topic.Products) names.emplace_back(p.German);
      return names;
    }
    case 4:
      return BrandNames(topic, parent.name);
    case 5:
      return Strings(kOfferFacets);
    default:
      return Strings(kFinalFacets);
  }
}

// Checks pos itself and each ancestor up to the self-parented top-level draft. For example, a
// level-3 "Sonstige" keeps its level-5 descendants from being named "Sonstige" again.
bool NamedLikeAncestor(const std::vector<Draft>& drafts, uint32_t pos, const std::string& name) {
  for (;;) {
    if (drafts[pos].name == name) return true;
    if (drafts[pos].parent == pos) return false;
    pos = drafts[pos].parent;
  }
}

void PreparePool(std::vector<Draft>& drafts, uint32_t pos, Rng& rng) {
  Draft& d = drafts[pos];
  d.poolReady = true;
  std::vector<std::string> names = ChildNameCandidates(d);
  rng.Shuffle(names);
  // erase_if keeps the relative order, so the pool stays shuffled; names are later taken from the
  // back.
  std::erase_if(names, [&](const std::string& n) { return NamedLikeAncestor(drafts, pos, n); });
  drafts[pos].pool = std::move(names);
}

// Nodes that may still receive children; a node leaves when its names run out.
class OpenNodes {
 public:
  void Add(uint32_t pos) { nodes_.push_back(pos); }
  bool Empty() const { return nodes_.empty(); }
  // Of two random open nodes the shallower one, which keeps the tree bushy near the top.
  size_t PickSlot(const std::vector<Draft>& drafts, Rng& rng) const {
    const size_t a = rng.Below(nodes_.size());
    const size_t b = rng.Below(nodes_.size());
    // On equal levels slot a wins.
    return drafts[nodes_[b]].level < drafts[nodes_[a]].level ? b : a;
  }
  uint32_t At(size_t slot) const { return nodes_[slot]; }
  // Moves the last entry into the freed slot, so slot numbers are only valid within one GrowTree
  // iteration.
  void Remove(size_t slot) {
    nodes_[slot] = nodes_.back();
    nodes_.pop_back();
  }

 private:
  std::vector<uint32_t> nodes_;
};

// When count is below the number of topics, only the first count topics get a category. Each draft
// is its own parent at level 1.
void AddTopLevel(std::vector<Draft>& drafts, OpenNodes& open, int count) {
  const int tops = std::min<int>(count, static_cast<int>(Topics().size()));
  for (int t = 0; t < tops; ++t) {
    const auto pos = static_cast<uint32_t>(drafts.size());
    drafts.push_back({std::string(Topics()[t].Name), pos, 1, t, {}, false});
    open.Add(pos);
  }
}

void GrowTree(std::vector<Draft>& drafts, OpenNodes& open, int count, Rng& rng) {
  // The loop can also end because every open node ran out of names, so the tree may hold fewer
  // than count categories.
  while (static_cast<int>(drafts.size()) < count && !open.Empty()) {
    const size_t slot = open.PickSlot(drafts, rng);
    const uint32_t parent = open.At(slot);
    if (!drafts[parent].poolReady) PreparePool(drafts, parent, rng);
    // An exhausted node is dropped without adding a draft, so this iteration does not count toward
    // the total.
    if (drafts[parent].pool.empty()) {
      open.Remove(slot);
      continue;
    }
    std::string name = std::move(drafts[parent].pool.back());
    drafts[parent].pool.pop_back();
    const auto pos = static_cast<uint32_t>(drafts.size());
    drafts.push_back(
        {std::move(name), parent, drafts[parent].level + 1, drafts[parent].topic, {}, false});
    // Nodes at kMaxCategoryLevel never become open, so no draft goes deeper.
    if (drafts[pos].level < kMaxCategoryLevel) open.Add(pos);
  }
}

// Ids grow in creation order with small gaps, so a parent's id is always below its children's.
std::vector<Category> NumberCategories(std::vector<Draft>& drafts, Rng& rng) {
  int64_t id = 100 + static_cast<int64_t>(rng.Below(900));
  for (Draft& d : drafts) {
    d.id = id;
    // Each gap is at least 1, which keeps ids distinct; CategoryTree rejects duplicate ids.
    id += 1 + static_cast<int64_t>(rng.Below(40));
  }
  std::vector<Category> categories;
  categories.reserve(drafts.size());
  // A top-level draft is its own parent, so its ParentId equals its own id, the top-level marker
  // CategoryTree expects. Names are moved out, so the drafts are not used afterward.
  for (Draft& d : drafts)
    categories.push_back({d.id, drafts[d.parent].id, std::move(d.name), d.level, true});
  return categories;
}

}  // namespace

CategoryTree GenerateCategoryTree(const CategoryTreeOptions& options) {
  const int count = std::clamp(options.Count, 1, kMaxCategoryCount);
  Rng rng(DeriveSeed(options.Seed, "categories"));
  std::vector<Draft> drafts;
  drafts.reserve(count);
  OpenNodes open;
  AddTopLevel(drafts, open, count);
  GrowTree(drafts, open, count, rng);
  std::vector<Category> categories = NumberCategories(drafts, rng);
  // Without a given time, one is drawn as a whole number of hours, under 365 × 24, after a fixed
  // start.
  const UtcMillis updateTime =
      options.UpdateTime != 0
          ? options.UpdateTime
          : MakeUtc(2024, 1, 1) + static_cast<UtcMillis>(rng.Below(365 * 24)) * kHour;
  const int version =
      options.Version != 0 ? options.Version : 100 + static_cast<int>(rng.Below(900));
  return CategoryTree(std::move(categories), updateTime, version);
}

}  // namespace sandbox
