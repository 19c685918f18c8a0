// The subject areas of the sandbox marketplace: the top-level categories with their second level,
// and the products and brands that listing titles and deeper category names are made of.
#pragma once

#include <string_view>
#include <vector>

namespace sandbox {

struct Product {
  std::string_view German;
  std::string_view English;
};

struct Topic {
  std::string_view Name;                 // top-level category name
  std::vector<std::string_view> Groups;  // second-level category names
  std::vector<Product> Products;
  std::vector<std::string_view> Brands;  // makers, authors, artists, styles
  double MinPriceEur;
  double MaxPriceEur;
};

const std::vector<Topic>& Topics();

// Index into Topics() of the topic with this top-level name; -1 when there is none.
int FindTopic(std::string_view topLevelName);

}  // namespace sandbox
