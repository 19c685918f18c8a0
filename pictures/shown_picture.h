// A downloaded gallery picture turned into the picture the result grid shows, on the download
// thread: the declared size is read before anything is decoded, a picture beyond
// kLargestPictureSide either way is refused (a few kilobytes can declare gigabytes of pixels), the
// rest is decoded once straight into the shown size and kept as a small file of that size; the
// downloaded bytes are not kept.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

inline constexpr int kLargestPictureSide = 4000;
// The most room a picture gets in the grid: a tall row (82 px) less a pixel above and below.
inline constexpr int kShownPictureSide = 80;

// The scaled picture (JPEG, PNG when it has transparency), never larger than the download's own
// size; std::nullopt with a reason in `problem` when it is refused or cannot be read.
std::optional<std::string> ShownPicture(const QByteArray& downloaded, QString* problem = nullptr);
