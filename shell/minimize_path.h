// Shortening a folder path for a label of fixed width: whole folders are cut from the front and
// replaced by the marker ".../", so /home/max/.config/Virelo/ becomes /.../.config/Virelo/, then
// /.../Virelo/, /.../, .../ and at last nothing (the file name, if any, always stays).
#pragma once

#include <QString>
#include <functional>

// The width of a text in pixels, as the label's font draws it.
using TTextWidth = std::function<int(const QString&)>;

inline constexpr const char* kPathEllipsis = ".../";

// Removes the first folder of a folder path and puts the marker in its place, keeping a leading
// "/": "/a/b/" -> "/.../b/" -> "/.../" and ".../b/" -> ".../"; ".../", "a" and a lone "/" give an
// empty text.
QString CutFirstDirectory(const QString& path);

// The path, shortened folder by folder from the front until it is at most maxWidth pixels wide.
QString MinimizePath(const QString& path, const TTextWidth& textWidth, int maxWidth);
