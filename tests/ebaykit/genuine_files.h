// Where the genuine eBay documents and the kit's dump program are found.
#pragma once

#include <string>

inline const std::string kFixtures = std::string(VIRELO_TEST_FIXTURES) + "/ebay/";
inline const std::string kDumpBinary = std::string(VIRELO_BIN_DIR) + "/ebaykit-dump";
