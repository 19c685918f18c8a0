// MinimizePath measured with a label's font.
#pragma once

#include <QFontMetrics>

#include "shell/minimize_path.h"

inline QString MinimizePath(const QString& path, const QFontMetrics& metrics, int maxWidth) {
  return MinimizePath(path, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, maxWidth);
}
