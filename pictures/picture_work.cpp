#include "pictures/picture_work.h"

bool WritePictureBatch(std::span<const TPictureWork> batch, const std::function<TResultRow*(const std::string&)>& locate,
                       const std::function<bool()>& terminated, const std::function<void(const TResultRow&)>& changed) {
  for (const TPictureWork& work : batch) {
    if (terminated && terminated()) return false;
    if (!work.Picture) continue;  // not fetched: the row stays without a picture
    TResultRow* row = locate(work.Nr);
    if (!row) continue;
    row->Picture = work.Picture;
    if (changed) changed(*row);
  }
  return true;
}
