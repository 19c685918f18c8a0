// Saving a refreshed category tree: Categories.bin first, then CategoryUpdateTime into the
// settings file, so that the stored time never stands for a tree that is not on disk.
#pragma once

#include "data/dm_database.h"
#include "shell/task_message.h"

// Writes both and clears dm.CategoriesUpdated once both are written. On failure
// returns false with the German message in `failure` (the technical text is logged); the flag
// stays set.
bool SaveRefreshedCategories(TDMDB& dm, TTaskMessage& failure);
