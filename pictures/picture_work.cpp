/*
 * Moves fetched pictures from a work batch into the result rows found by item number.
 */
#include "pictures/picture_work.h"

#include <utility>

bool WritePictureBatch(std::span<TPictureWork> batch, const std::function<TResultRow*(const std::string&)>& locate,
                       const std::function<bool()>& terminated, const std::function<void(const TResultRow&)>& changed) {
  for (TPictureWork& work : batch) {
    if (terminated && terminated()) return false;
    if (!work.Picture) continue;  // not fetched: the row stays without a picture
    // The exchange empties the entry first, so a picture whose row is gone is freed here rather
    // than left in the list.
    std::optional<std::string> picture = std::exchange(work.Picture, std::nullopt);
    TResultRow* row = locate(work.Nr);
    if (!row) continue;
    row->Picture = std::move(picture);
    if (changed) changed(*row);
  }
  return true;
}
