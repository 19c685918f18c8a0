/*
 * Pure functions that turn sizes, hints, folders and eBay key fields into layout numbers, the
 * status text, help locations and a start-up warning. None of them keeps state, so they can be
 * called in any order.
 */
#include "app/main/main_window_rules.h"

#include <algorithm>
#include <cmath>

TIconSizes IconSizesForDpi(int dpi) { return dpi >= 144 ? TIconSizes{24, 48} : TIconSizes{16, 32}; }

TIconSizes LogicalIconSizes(TIconSizes pixels, double devicePixelRatio) {
  // A ratio of zero or below would divide by zero or flip the sign, so the pixel sizes come back
  // unchanged.
  if (devicePixelRatio <= 0) return pixels;
  return {static_cast<int>(std::lround(pixels.Small / devicePixelRatio)),
          static_cast<int>(std::lround(pixels.Large / devicePixelRatio))};
}

QString StatusPanelText(const QString& hint, const QString& statusText) {
  return hint.isEmpty() ? statusText : hint;
}

int ProgressPanelWidth(int statusBarWidth, int textPanelWidth) {
  return std::max(0, statusBarWidth - textPanelWidth - 145);
}

int StatusTextPanelWidth(int textWidth, int statusBarWidth, int minimumWidth) {
  // With textWidth 500, statusBarWidth 600 and minimumWidth 200: min(500, 455) is 455, and
  // max(200, 455) is 455. A text 100 wide gives 200.
  return std::max(minimumWidth, std::min(textWidth, statusBarWidth - 145));
}

QString HelpFileName(const QString& manualFolder) { return manualFolder + QStringLiteral("virelo.html"); }

QUrl HelpUrl(const QString& manualFolder, int helpContext) {
  QUrl url = QUrl::fromLocalFile(HelpFileName(manualFolder));
  url.setFragment(QStringLiteral("hilfe-%1").arg(helpContext));
  return url;
}

QString ManualFileName(const QString& manualFolder) { return manualFolder + QStringLiteral("virelo.pdf"); }

bool EbayKeysMissing(const QString& appId, const QString& certId, bool browse, bool environmentServer) {
  // A server of the environment makes both keys count as present; otherwise a key made only of
  // whitespace counts as empty.
  if (environmentServer) return false;
  return appId.trimmed().isEmpty() || (browse && certId.trimmed().isEmpty());
}
