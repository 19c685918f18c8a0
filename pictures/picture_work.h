// The work list of a picture download: one entry per listing whose gallery picture is missing,
// taken from the result table on the main thread, so that the download thread never reads the
// table and every thread has a list of its own.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "search/result_row.h"

struct TPictureWork {
  std::string Nr;                      // the listing's item number
  std::string GalleryUrl;              // the address to fetch
  std::optional<std::string> Picture;  // the picture as shown (ShownPicture); none until fetched or once handed over
};
using TPictureWorkList = std::vector<TPictureWork>;

// A row is fetched when it has a gallery address and no picture yet.
inline bool NeedsPicture(const TResultRow& row) { return row.GalleryUrl && !row.GalleryUrl->empty() && !row.Picture; }

// CopyGalleryURLs: the rows (any range of TResultRow, e.g. QryResults) that need a picture, in
// their order.
template <class TRows>
TPictureWorkList CopyGalleryURLs(const TRows& rows) {
  TPictureWorkList work;
  for (const TResultRow& row : rows)
    if (NeedsPicture(row)) work.push_back({row.Nr, *row.GalleryUrl, std::nullopt});
  return work;
}

// Moves the fetched pictures of a batch into the rows of the same Nr, so no picture stays in the
// work list: `locate` finds a row by its Nr (nullptr: no longer there, skipped and freed),
// `changed` hears of every row written. Stops at once when `terminated` turns true; returns false
// then, true when the whole batch was handled.
bool WritePictureBatch(std::span<TPictureWork> batch, const std::function<TResultRow*(const std::string&)>& locate,
                       const std::function<bool()>& terminated, const std::function<void(const TResultRow&)>& changed);
