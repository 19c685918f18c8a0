/*
 * Describes every main-window command in one table and builds a QAction from each entry. An entry
 * holds the object name, caption, hint, shortcut, initial enabled state, checkability and an icon
 * name. The table is built on the first call and shared after that. CreateMainActions makes a
 * fresh set owned by the given object on each call, in table order. Each action carries its
 * entry's name as its object name.
 */
#include "app/main/main_actions.h"

#include <QAction>

namespace {

TMainActionDef Def(const char* name, const char* caption, const char* hint, QKeySequence shortcut, bool enabled,
                     bool toggle, const char* icon) {
  // Captions and hints are converted from UTF-8 so that umlauts in the literals survive; the name
  // and icon stay as const char*.
  return {name, QString::fromUtf8(caption), QString::fromUtf8(hint), shortcut, enabled, toggle, icon};
}

// Named flags make each row readable: the fifth argument is the enabled state, the sixth whether
// the action toggles.
constexpr bool kOn = true, kOff = false, kToggle = true, kPlain = false;

}  // namespace

const QList<TMainActionDef>& MainActionDefs() {
  // A static local, built once on the first call; an empty caption leaves the action's text and
  // icon text empty, while the hint still serves as tooltip and status tip.
  static const QList<TMainActionDef> defs = {
      Def("ActOpenBewertungen", "Bewertungsprofil", "Bewertungsprofil des Verkäufers aufrufen", {}, kOff, kPlain, "feedback"),
      Def("ActOpenArtikel", "Angebote", "Angebotene Artikel des Verkäufers aufrufen", {}, kOff, kPlain, "seller-items"),
      Def("ActOpenGebotsübersicht", "Gebotsübersicht", "Gebotsübersicht des aktuellen Artikels aufrufen", {}, kOff, kPlain, "bids"),
      Def("ActSearch", "Suchen", "Suche bei eBay durchführen", QKeySequence(Qt::Key_F7), kOn, kPlain, "search"),
      Def("ActCancel", "Abbrechen", "Suchvorgang abbrechen", {}, kOff, kPlain, "cancel"),
      Def("ActSelectCategory", "", "Erweiterte Kategorieauswahl", {}, kOn, kPlain, "category"),
      Def("ActOpenAuction", "Aufrufen", "Markierte(n) Artikel im Webbrowser aufrufen", QKeySequence(Qt::CTRL | Qt::Key_B), kOff, kPlain, "open"),
      Def("ActOpenShop", "Shop", "Shop des Verkäufers aufrufen", {}, kOff, kPlain, "shop"),
      Def("ActHelpInfo", "Einstellungen", "Info/Einstellungen", {}, kOn, kPlain, "settings"),
      Def("ActHelpHelp", "Hilfe", "Hilfe", QKeySequence(Qt::Key_F1), kOn, kPlain, "help"),
      Def("ActDlgFieldSort", "Feldauswahl", "Feldauswahl ein-/ausblenden", {}, kOn, kPlain, "columns"),
      Def("ActFilterRow", "Filterleiste", "Filterleiste ein-/ausblenden", {}, kOn, kToggle, "filter"),
      Def("ActGroupPanel", "Gruppierungsbereich", "Gruppierungsbereich ein-/ausblenden", {}, kOn, kPlain, "group"),
      Def("ActResetOptions", "Maske leeren", "Suchmaske leeren", QKeySequence(Qt::CTRL | Qt::Key_N), kOn, kPlain, "reset"),
      Def("ActCheckUpdate", "Updateprüfung", "Auf neue Version prüfen", {}, kOn, kPlain, "update"),
      Def("ActCopyURL", "Artikel-URL kopieren", "Artikel-URL(s) in die Zwischenablage kopieren", {}, kOn, kPlain, "link"),
      Def("ActMailURLs", "Artikel mailen", "Artikel-URL(s) per E-Mail versenden", {}, kOff, kPlain, "mail"),
      Def("ActSearchAssistant", "", "Suchbegriffs-Assistent aufrufen", {}, kOn, kPlain, "assistant"),
      Def("ActLoadSearch", "Laden", "Sucheinstellungen laden", {}, kOn, kPlain, "load"),
      Def("ActSaveSearch", "Speichern", "Sucheinstellungen speichern", {}, kOn, kPlain, "save"),
      Def("ActNewListings", "Neue Angebote", "Neue Angebote der beobachteten Suchen anzeigen", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), kOn, kPlain, "new-listings"),
      Def("ActWatchSearch", "Beobachten", "Zuletzt geladene oder gespeicherte Suche beobachten", {}, kOff, kToggle, "watch"),
      Def("ActDownloadPictures", "Bilder", "Bilder anzeigen", {}, kOn, kToggle, "pictures"),
      Def("ActSwitchRowHeight", "Zeilenhöhe", "Zeilenhöhe umschalten", {}, kOn, kToggle, "row-height"),
      Def("ActCopyNr", "Artikelnummer kopieren", "Artikelnummer in die Zwischenablage kopieren", {}, kOn, kPlain, "number"),
      Def("ActCopy", "Kopieren", "Artikel-URL oder Artikelnummer in die Zwischenablage kopieren", {}, kOff, kPlain, "copy"),
      Def("ActCopyTableToClipboard", "Zwischenablage", "Ergebnisliste in die Zwischenablage kopieren", {}, kOn, kPlain, "clipboard"),
      Def("ActSaveTable", "Datei", "Ergebnisliste als Datei speichern", {}, kOn, kPlain, "save-table"),
      Def("ActShowPDF", "Handbuch", "PDF-Handbuch aufrufen", {}, kOn, kPlain, "manual"),
      Def("ActShowHomepage", "Homepage", "Virelo-Homepage aufrufen", {}, kOn, kPlain, "home"),
  };
  return defs;
}

QList<QAction*> CreateMainActions(QObject* owner) {
  QList<QAction*> actions;
  for (const TMainActionDef& def : MainActionDefs()) {
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromUtf8(def.Name));
    action->setText(def.Caption);
    action->setIconText(def.Caption);
    action->setToolTip(def.Hint);
    action->setStatusTip(def.Hint);
    action->setShortcut(def.Shortcut);
    // WindowShortcut: the shortcut fires only while the window that holds the action is active.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(def.Enabled);
    // The group-panel command does not flip itself; its handler ticks it after the grid has
    // shown or hidden the panel, and its ribbon button shows that tick.
    action->setCheckable(def.Toggle || action->objectName() == QLatin1String("ActGroupPanel"));
    // The icon comes from the resources as :/icons/<icon>.svg; a file that is not there gives an
    // empty icon.
    action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(def.Icon))));
    actions << action;
  }
  return actions;
}
