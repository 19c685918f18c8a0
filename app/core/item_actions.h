// The item and seller commands of the result list as plain functions: the eBay web addresses of a
// listing, the rows a command on the selection works on, the clipboard text of addresses, the mail
// with listing addresses, and which commands are available.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "search/result_row.h"

// The eBay web addresses of a marketplace's site. `siteDomain` is GetSiteDomain's result ("ebay.de").
// The host ("cgi." + domain, ...) comes first and is fixed; the row's values follow unchanged, so no
// value can turn the address into one of another site.
QString ListingPageUrl(const QString& siteDomain, const QString& nr);
QString FeedbackProfileUrl(const QString& siteDomain, const QString& sellerUserName, const QString& nr);
QString BidHistoryUrl(const QString& siteDomain, const QString& nr);
QString SellerListingsUrl(const QString& siteDomain, const QString& sellerUserName);

// The site domain ("ebay.de") of a listing page's address as ListingPageUrl makes it; empty for
// any other address.
QString SiteDomainOfListingPage(const QString& address);

// The text of an address as a QUrl to hand to the browser, read tolerantly so that values inserted
// unchanged (a "&" in a user name) stay as they are.
QUrl WebAddress(const QString& text);

// Whether a shop address may be opened: an http or https address with a host.
bool IsWebShopAddress(const QString& storeUrl);

// The rows a command on the selection works on: the selected rows in the order of the selection
// list; with none selected, the focused row (which the caller then selects); with neither, none.
struct TItemSelection {
  QList<int> Rows;
  bool SelectFocused = false;  // the focused row is to be selected first
};
TItemSelection ApplySelectionRule(const QList<int>& selectedRows, int focusedRow);

// Lines joined for the clipboard: each line followed by CR LF, the last one too.
QString JoinLinesCrLf(const QStringList& lines);

// One listing of a mail: its title and its listing-page address.
struct TMailEntry {
  QString Title;
  QString Url;
};

inline constexpr const char* kMailFooter = "powered by Virelo, dem blitzschnellen eBay-Suchtool - ";

// Subject: the singular form with the title for exactly one listing, the plural form otherwise.
QString ListingMailSubject(const QList<TMailEntry>& entries);
// The body, every line break a single carriage return: greeting, each title with its address in
// angle brackets, the greeting at the end and the footer with the homepage.
QString ListingMailBody(const QList<TMailEntry>& entries);
// A new mail without recipient for the desktop's mail program: subject and body percent-encoded
// as UTF-8, each line break of the body written as CR LF (%0D%0A) as mail addresses want it.
QUrl ListingMailUrl(const QList<TMailEntry>& entries);

// The longest mail address handed to the desktop. The address is one argument of the programs
// that open it (xdg-open, then the mail program); Linux takes at most 128 KiB per argument.
inline constexpr qsizetype kMaxMailUrlLength = 64 * 1024;
// A selection that needs more mails than this is too large to mail.
inline constexpr qsizetype kMaxMailCount = 10;

// The listings shared out, in order, to as few mails as keep every mail address within
// maxUrlLength (in its encoded form). Empty when a listing alone makes too long an address.
QList<QList<TMailEntry>> SplitIntoMails(const QList<TMailEntry>& entries, qsizetype maxUrlLength = kMaxMailUrlLength);

// Which item commands are available; `idle` is the window's idle state, `current` the focused row
// (nullptr without one). The copy-address and copy-number commands are never switched.
struct TItemActionStates {
  bool OpenAuction = false;
  bool OpenArtikel = false;
  bool OpenBewertungen = false;
  bool Copy = false;
  bool MailURLs = false;
  bool OpenShop = false;
  bool OpenGebotsuebersicht = false;
};
TItemActionStates ItemActionStates(bool idle, const TResultRow* current);

// A row's text field as a QString (empty when null).
QString RowText(const std::optional<std::string>& value);
