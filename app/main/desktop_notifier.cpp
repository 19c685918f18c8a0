/*
 * Builds the text of a new-listings notice and sends it to the freedesktop notification service
 * over D-Bus. NewListingsNotice turns a search name and its rows into a summary and an
 * HTML-escaped body. Notify posts the call without waiting and stores the id from the reply in
 * FOwn. The two bus slots drop ids as notices close and forward the default action to OnActivated
 * only for ids in FOwn.
 */
#include "app/main/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLocale>
#include <QVariantMap>

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

QString PriceText(const TResultRow& row) {
  // The current price goes first, then the buy-it-now price. Without either, the line has no price
  // part.
  const std::optional<double> price = row.CurrentPrice ? row.CurrentPrice : row.BuyItNowPrice;
  if (!price) return {};
  const QLocale german(QLocale::German, QLocale::Germany);
  // German number form with two decimals and the currency, EUR when unset. For example, 12.5 gives
  // "12,50 EUR".
  return german.toString(*price, 'f', 2) + QLatin1Char(' ') + QString::fromStdString(row.Currency.value_or("EUR"));
}

}  // namespace

TNewListingsNotice NewListingsNotice(const QString& searchName, const std::vector<TResultRow>& rows) {
  const int count = static_cast<int>(rows.size());
  TNewListingsNotice notice;
  notice.Summary = count == 1 ? QStringLiteral("1 neues Angebot: %1").arg(searchName)
                              : QStringLiteral("%1 neue Angebote: %2").arg(count).arg(searchName);
  QStringList lines;
  // At most kNoticeTitles lines of titles. For example, 5 rows give 3 titles plus "und 2 weitere".
  for (int i = 0; i < count && i < kNoticeTitles; ++i) {
    const TResultRow& row = rows[static_cast<size_t>(i)];
    // A missing title gives an empty title part. Escaping keeps seller text from being read as the
    // service's markup.
    QString line = QString::fromStdString(row.Title.value_or(std::string())).toHtmlEscaped();
    if (const QString price = PriceText(row); !price.isEmpty()) line += QStringLiteral(" – ") + price;
    lines << line;
  }
  if (count > kNoticeTitles) lines << QStringLiteral("und %1 weitere").arg(count - kNoticeTitles);
  notice.Body = lines.join(QLatin1Char('\n'));
  return notice;
}

TFreedesktopNotifier::TFreedesktopNotifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), FBus(bus) {
  // Without a connection nothing is subscribed, and Notify returns at once as well.
  if (!FBus.isConnected()) return;
  // Any sender: the service may start after the window; only this program's notices count.
  FBus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
  FBus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
               SLOT(NotificationClosed(uint, uint)));
}

void TFreedesktopNotifier::Notify(const TNewListingsNotice& notice) {
  if (!FBus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(VIRELO_APP_ID));
  hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
  // The arguments follow the Notify signature in this order: app name, replaces-id 0 (a new
  // notice), icon, summary, body, action id/label pairs, hints and timeout -1 (the server's
  // default).
  call << QStringLiteral("Virelo") << uint(0) << QStringLiteral("virelo") << notice.Summary << notice.Body
       << QStringList({kDefaultAction, QStringLiteral("Anzeigen")}) << hints << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
  // The id is known only when the reply arrives. A failed call is dropped, and the watcher deletes
  // itself in every case.
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<uint> reply = *done;
    if (!reply.isError()) FOwn.insert(reply.value());
    done->deleteLater();
  });
}

void TFreedesktopNotifier::ActionInvoked(uint id, const QString& action) {
  // Actions on other programs' notices, or other than the default, are ignored.
  if (!FOwn.contains(id) || action != kDefaultAction) return;
  if (OnActivated) OnActivated();
}

// The close reason is not used; a closed notice stops counting as this program's.
void TFreedesktopNotifier::NotificationClosed(uint id, uint) { FOwn.remove(id); }
