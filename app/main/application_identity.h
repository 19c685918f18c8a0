// The application's identity on the desktop, set once before the main window is made: its name
// (Qt's X11 window class, matched by the desktop entry's StartupWMClass; it is also the display
// name, which is left unset so that window titles stay exactly the program's own), the
// desktop file name (task bars and Wayland compositors match it with the installed desktop entry
// and group the window under it) and the window icon.
#pragma once

#include <QString>

// The reverse-DNS id of the desktop entry, the AppStream metadata and the installed icon.
QString DesktopFileId();

void SetUpApplicationIdentity();
