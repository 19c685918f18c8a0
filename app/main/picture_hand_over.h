// One batch of downloaded pictures moved into the result table and the grid, on the main thread: the
// grid's repainting is suspended meanwhile, each changed row's picture cell is painted anew, and
// the focused row stays where it was.
#pragma once

#include <functional>
#include <span>

#include "pictures/picture_work.h"

class TResultGrid;
class TResultTable;

void HandOverPictures(TResultGrid& grid, TResultTable& table, std::span<TPictureWork> batch,
                      const std::function<bool()>& terminated);
