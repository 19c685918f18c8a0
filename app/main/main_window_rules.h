// Small decisions of the main window, kept apart from the widgets so they are tested on their own.
#pragma once

#include <QString>
#include <QUrl>

// Icon sizes of the action list and the ribbon for a screen's pixels per inch: 24 and 48 pixels
// from 144 dpi on, 16 and 32 below.
struct TIconSizes {
  int Small;
  int Large;
  bool operator==(const TIconSizes&) const = default;
};
TIconSizes IconSizesForDpi(int dpi);
// The sizes in the device-independent pixels widgets are laid out in. A screen's pixels per inch
// already include its device pixel ratio, which Qt applies to every size once more: at a ratio of
// 1.5 the 24-pixel icons are 16 such pixels.
TIconSizes LogicalIconSizes(TIconSizes pixels, double devicePixelRatio);

// What the first status-bar panel shows: the current hint while there is one, else the status text.
QString StatusPanelText(const QString& hint, const QString& statusText);

// Width of the progress panel: what the status bar leaves after the text panel and the link.
int ProgressPanelWidth(int statusBarWidth, int textPanelWidth);
// Width of the text panel for a status text `textWidth` pixels wide: `minimumWidth`, or wider for a
// longer text, so that it is read whole, up to what the link leaves of the status bar.
int StatusTextPanelWidth(int textWidth, int statusBarWidth, int minimumWidth);

// The help file ("virelo.html") in the manual's folder (ManualFolder: beside the program, or the
// installation's data folder), opened at the topic of a help context.
QString HelpFileName(const QString& manualFolder);
QUrl HelpUrl(const QString& manualFolder, int helpContext);
// The PDF manual in the manual's folder.
QString ManualFileName(const QString& manualFolder);

// True when a start should say that eBay keys are needed: the chosen service lacks its keys (the
// Browse API the application and certificate key, Finding the application key) and no server of
// the environment (the sandbox, VIRELO_EBAY_BASE_URL) brings keys of its own.
bool EbayKeysMissing(const QString& appId, const QString& certId, bool browse, bool environmentServer);
