// A window's placement in the settings file, in the section named after the window's
// objectName: "Left", "Top", "Width", "Height" and "WindowState" (0 normal, 1 minimised,
// 2 maximised).
//
//   ReadFormPosition(this, ini);   // before the window is shown
//   WriteFormPosition(this, ini);  // when it closes
//
// Reading pulls the stored bounds onto the usable desktop of all screens and never restores a
// minimised state; width and height are read only for a resizable window. Writing stores only
// "WindowState" for a maximised or minimised window, so the file keeps the last normal bounds.
#pragma once

class QWidget;
class TkivIniFile;

void ReadFormPosition(QWidget* form, TkivIniFile& ini);
void WriteFormPosition(QWidget* form, TkivIniFile& ini);
