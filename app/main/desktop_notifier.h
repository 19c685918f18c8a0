// Desktop notifications of new listings: one per run and watched search. The window talks to the
// seam TDesktopNotifier; TFreedesktopNotifier sends through the desktop's notification service
// (org.freedesktop.Notifications on the D-Bus session bus), whose action "Anzeigen" brings the
// window to the front with the new listings. Without a session bus or service nothing is shown
// and the window's own count and command "Neue Angebote" still work.
//
//   TFreedesktopNotifier notifier;                    // the session bus
//   notifier.OnActivated = [&] { window.ShowNewListings(); };
//   notifier.Notify(NewListingsNotice("Kinderwagen", rows));
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

#include "search/result_row.h"

struct TNewListingsNotice {
  QString Summary;  // "3 neue Angebote: Kinderwagen"
  QString Body;     // the first titles with their prices, one per line
  bool operator==(const TNewListingsNotice&) const = default;
};

// How many titles a notice names; the rest are counted.
inline constexpr int kNoticeTitles = 3;

// The notice of one run of the search `searchName` that found `rows` (newest first). Titles come
// from eBay's sellers: the body escapes the characters of the service's markup.
TNewListingsNotice NewListingsNotice(const QString& searchName, const std::vector<TResultRow>& rows);

class TDesktopNotifier {
 public:
  virtual ~TDesktopNotifier() = default;
  virtual void Notify(const TNewListingsNotice& notice) = 0;
  // The user chose a notice's action.
  std::function<void()> OnActivated;
};

class TFreedesktopNotifier : public QObject, public TDesktopNotifier {
  Q_OBJECT
 public:
  static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
  static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

  explicit TFreedesktopNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
  // The call never waits for the service; a bus or service that is missing is not reported.
  void Notify(const TNewListingsNotice& notice) override;

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void NotificationClosed(uint id, uint reason);

 private:
  QDBusConnection FBus;
  QSet<uint> FOwn;  // the notices of this program that are still shown
};
