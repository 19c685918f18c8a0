// The gallery picture of a listing: a small PNG whose colours and pattern follow from the item
// number, so that every listing shows a picture of its own and a picture never changes.
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

inline constexpr int kGalleryPictureWidth = 96;
inline constexpr int kGalleryPictureHeight = 72;

std::string GalleryPicture(std::string_view itemId);

}  // namespace sandbox
