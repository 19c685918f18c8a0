// Program versions compared as decimal numbers written with a point: "4.3" is newer than "4.20"
// (4.3 > 4.2), "4.2" and "4.20" are the same version, and "4.2.1" or "Undefiniert" is no number.
#pragma once

#include <QString>
#include <optional>

std::optional<double> VersionNumber(const QString& text);
