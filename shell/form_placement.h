// The arithmetic of a window's stored placement, without windows: the usable desktop over all
// screens and the clamp of stored bounds onto it. ReadFormPosition (shell/ui/form_position.h)
// applies it to a real window.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// One screen: its whole bounds and the part that windows may use (without task bars and panels).
struct TScreenArea {
  QRect Bounds;
  QRect WorkArea;
};

// Starts at the rectangle 0,0-0,0 and widens it screen by screen: wherever a screen's bounds
// reach beyond the current edge, that edge moves to the screen's work area. Edges are exclusive
// on the right and at the bottom.
QRect UsableDesktop(const QList<TScreenArea>& screens);

// Stored bounds pulled onto the desktop: a window left or above of it moves to its edge; one that
// reaches past the right (bottom) edge moves in so that it ends there and gets back the width
// (height) `current` it had before the stored values were applied.
QRect ClampFormRect(QRect stored, QSize current, const QRect& desktop);

// The stored "WindowState": 0 normal, 1 minimised, 2 maximised.
enum TFormWindowState { fwsNormal = 0, fwsMinimized = 1, fwsMaximized = 2 };
