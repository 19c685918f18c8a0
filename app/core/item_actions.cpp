/*
 * Builds the web addresses and mail texts behind the result list's item actions and decides which
 * actions are enabled. Page addresses join a subdomain label, the site domain and a path, and
 * SiteDomainOfListingPage reverses the listing page form. Mails are mailto URLs with a
 * percent-encoded subject and body, and SplitIntoMails groups listings so each URL stays within a
 * length limit.
 */
#include "app/core/item_actions.h"

#include "shell/maker_facts.h"

namespace {

QString SiteAddress(const QString& label, const QString& siteDomain, const QString& pathAndQuery) {
  return QStringLiteral("https://") + label + '.' + siteDomain + pathAndQuery;
}

}  // namespace

QString ListingPageUrl(const QString& siteDomain, const QString& nr) {
  return SiteAddress(QStringLiteral("cgi"), siteDomain, QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=") + nr);
}

QString FeedbackProfileUrl(const QString& siteDomain, const QString& sellerUserName, const QString& nr) {
  return SiteAddress(QStringLiteral("feedback"), siteDomain,
                     QStringLiteral("/ws/eBayISAPI.dll?ViewFeedback&userid=") + sellerUserName +
                         QStringLiteral("&iid=") + nr + QStringLiteral("&ftab=FeedbackAsSeller"));
}

QString BidHistoryUrl(const QString& siteDomain, const QString& nr) {
  return SiteAddress(QStringLiteral("offer"), siteDomain, QStringLiteral("/ws/eBayISAPI.dll?ViewBids&item=") + nr);
}

QString SellerListingsUrl(const QString& siteDomain, const QString& sellerUserName) {
  return SiteAddress(QStringLiteral("www"), siteDomain, QStringLiteral("/sch/") + sellerUserName + QStringLiteral("/m.html"));
}

QString SiteDomainOfListingPage(const QString& address) {
  const QUrl url = WebAddress(address);
  const QString host = url.host();
  const QString label = QStringLiteral("cgi.");
  if (url.scheme() != QLatin1String("https") || !host.startsWith(label) || host.size() == label.size()) return {};
  return host.mid(label.size());
}

QUrl WebAddress(const QString& text) { return QUrl(text, QUrl::TolerantMode); }

bool IsWebShopAddress(const QString& storeUrl) {
  const QUrl url(storeUrl.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

TItemSelection ApplySelectionRule(const QList<int>& selectedRows, int focusedRow) {
  TItemSelection selection;
  // Selected rows win; the focused row is used only when nothing is selected, and a negative focus
  // then gives no rows at all.
  if (!selectedRows.isEmpty()) {
    selection.Rows = selectedRows;
  } else if (focusedRow >= 0) {
    selection.Rows = {focusedRow};
    selection.SelectFocused = true;
  }
  return selection;
}

QString JoinLinesCrLf(const QStringList& lines) {
  QString text;
  // Every line, the last included, ends in CR LF; an empty list gives an empty string.
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

QString ListingMailSubject(const QList<TMailEntry>& entries) {
  if (entries.size() == 1) return QStringLiteral("Interessantes Angebot gefunden: ") + entries.front().Title;
  return QStringLiteral("Interessante Angebote gefunden");
}

QString ListingMailBody(const QList<TMailEntry>& entries) {
  QString body = entries.size() == 1
                     ? QStringLiteral("Hallo,\r\rich habe ein interessantes Angebot gefunden:\r\r")
                     : QStringLiteral("Hallo,\r\rich habe einige interessante Angebote gefunden:\r\r");
  // The body uses single CR line breaks; ListingMailUrl widens them to CR LF before encoding.
  for (const TMailEntry& entry : entries) body += entry.Title + '\r' + '<' + entry.Url + '>' + QStringLiteral("\r\r");
  body += QStringLiteral("Gruß\r\r-- \r") + QString::fromUtf8(kMailFooter) + QString::fromUtf8(kHomepage);
  return body;
}

QUrl ListingMailUrl(const QList<TMailEntry>& entries) {
  QString body = ListingMailBody(entries);
  body.replace('\r', QStringLiteral("\r\n"));
  const QByteArray subject = QUrl::toPercentEncoding(ListingMailSubject(entries));
  return QUrl(QStringLiteral("mailto:?subject=") + QString::fromLatin1(subject) + QStringLiteral("&body=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(body)),
              QUrl::StrictMode);
}

namespace {

qsizetype EncodedLength(const QList<TMailEntry>& entries) { return ListingMailUrl(entries).toEncoded().size(); }

// What one listing adds to the address of a mail with several: its title and address as the body
// has them, encoded (the encoding goes character by character, so the lengths add up).
qsizetype EncodedEntryLength(const TMailEntry& entry) {
  const QString text = entry.Title + QStringLiteral("\r\n<") + entry.Url + QStringLiteral(">\r\n\r\n");
  return QUrl::toPercentEncoding(text).size();
}

}  // namespace

QList<QList<TMailEntry>> SplitIntoMails(const QList<TMailEntry>& entries, qsizetype maxUrlLength) {
  QList<QList<TMailEntry>> mails;
  // A mail of several listings: greeting, subject and footer, then each listing.
  const qsizetype frame = EncodedLength({});
  qsizetype length = frame;
  for (const TMailEntry& entry : entries) {
    const qsizetype added = EncodedEntryLength(entry);
    // Greedy: a listing joins the last mail while the total stays within the limit. With limit
    // 2000, frame 300 and listings adding 900 each, the first mail reaches 1200 and the second
    // listing (2100) starts a new mail.
    if (!mails.isEmpty() && length + added <= maxUrlLength) {
      mails.back().append(entry);
      length += added;
      continue;
    }
    // A mail of one listing has the singular texts, whose subject carries the title.
    if (EncodedLength({entry}) > maxUrlLength || frame + added > maxUrlLength) return {};
    mails.append({entry});
    length = frame + added;
  }
  return mails;
}

TItemActionStates ItemActionStates(bool idle, const TResultRow* current) {
  TItemActionStates states;
  const bool ready = idle && current != nullptr;
  // All these need an idle list and a current row; since ready comes first in each &&, current is
  // dereferenced only when it is not null.
  states.OpenAuction = states.OpenArtikel = states.OpenBewertungen = states.Copy = states.MailURLs = ready;
  states.OpenShop = ready && current->StoreURL && !current->StoreURL->empty();
  // A missing bid count counts as zero, so the bid overview stays off.
  states.OpenGebotsuebersicht = ready && current->BidCount.value_or(0) > 0;
  return states;
}

QString RowText(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}
