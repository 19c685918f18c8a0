// Categories.bin: our own binary snapshot of the category cache. A header with a format marker
// and version, the definitions of the five fields, the rows, and a checksum over all of it.
#pragma once

#include <string>

#include "data/category_table.h"

// Reads the file into `table` (replacing its rows). A missing, truncated, foreign or damaged file
// leaves the table empty and returns false with the reason in `error`.
bool LoadCategoriesBin(const std::string& fileName, TCategoryTable& table, std::string& error);

// Writes the table; the file (owner-only, mode 0600) is replaced atomically. Throws
// std::system_error with the errno of the failed step.
void SaveCategoriesBin(const std::string& fileName, const TCategoryTable& table);
