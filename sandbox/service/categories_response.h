// Trading answer documents: GetCategories (the tree's summary or the whole tree) and the refusal of
// any Trading request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sandbox/category_tree.h"
#include "sandbox/service/trading_errors.h"

namespace sandbox {

inline constexpr const char* kTradingVersion = "1331";
inline constexpr const char* kTradingBuild = "E1331_VIRELO_SANDBOX_1";

// Timestamp, Ack (Success, or Warning with `warning` in Errors), Version, Build; with returnAll the
// whole tree in CategoryArray; then CategoryCount, UpdateTime and CategoryVersion.
std::string WriteCategoriesAnswer(const CategoryTree& tree, bool returnAll, UtcMillis now,
                                  const std::optional<TradingError>& warning);

// Timestamp, Ack Failure, Errors, Version, Build in the root callName + "Response".
std::string WriteTradingFailure(std::string_view callName, const TradingError& error, UtcMillis now);

}  // namespace sandbox
