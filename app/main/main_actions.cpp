#include "app/main/main_actions.h"

#include <QAction>

namespace {

TMainActionSpec Spec(const char* name, const char* caption, const char* hint, QKeySequence shortcut, bool enabled,
                     bool toggle, const char* icon) {
  return {name, QString::fromUtf8(caption), QString::fromUtf8(hint), shortcut, enabled, toggle, icon};
}

constexpr bool kOn = true, kOff = false, kToggle = true, kPlain = false;

}  // namespace

const QList<TMainActionSpec>& MainActionSpecs() {
  static const QList<TMainActionSpec> specs = {
      Spec("ActOpenBewertungen", "Bewertungsprofil", "Bewertungsprofil des Verkäufers aufrufen", {}, kOff, kPlain, "feedback"),
      Spec("ActOpenArtikel", "Angebote", "Angebotene Artikel des Verkäufers aufrufen", {}, kOff, kPlain, "seller-items"),
      Spec("ActOpenGebotsübersicht", "Gebotsübersicht", "Gebotsübersicht des aktuellen Artikels aufrufen", {}, kOff, kPlain, "bids"),
      Spec("ActSearch", "Suchen", "Suche bei eBay durchführen", QKeySequence(Qt::Key_F7), kOn, kPlain, "search"),
      Spec("ActCancel", "Abbrechen", "Suchvorgang abbrechen", {}, kOff, kPlain, "cancel"),
      Spec("ActSelectCategory", "", "Erweiterte Kategorieauswahl", {}, kOn, kPlain, "category"),
      Spec("ActOpenAuction", "Aufrufen", "Markierte(n) Artikel im Webbrowser aufrufen", QKeySequence(Qt::CTRL | Qt::Key_B), kOff, kPlain, "open"),
      Spec("ActOpenShop", "Shop", "Shop des Verkäufers aufrufen", {}, kOff, kPlain, "shop"),
      Spec("ActHelpInfo", "Einstellungen", "Info/Einstellungen", {}, kOn, kPlain, "settings"),
      Spec("ActHelpHelp", "Hilfe", "Hilfe", QKeySequence(Qt::Key_F1), kOn, kPlain, "help"),
      Spec("ActDlgFieldSort", "Feldauswahl", "Feldauswahl ein-/ausblenden", {}, kOn, kPlain, "columns"),
      Spec("ActFilterRow", "Filterleiste", "Filterleiste ein-/ausblenden", {}, kOn, kToggle, "filter"),
      Spec("ActGroupPanel", "Gruppierungsbereich", "Gruppierungsbereich ein-/ausblenden", {}, kOn, kPlain, "group"),
      Spec("ActResetOptions", "Maske leeren", "Suchmaske leeren", QKeySequence(Qt::CTRL | Qt::Key_N), kOn, kPlain, "reset"),
      Spec("ActCheckUpdate", "Updateprüfung", "Auf neue Version prüfen", {}, kOn, kPlain, "update"),
      Spec("ActCopyURL", "Artikel-URL kopieren", "Artikel-URL(s) in die Zwischenablage kopieren", {}, kOn, kPlain, "link"),
      Spec("ActMailURLs", "Artikel mailen", "Artikel-URL(s) per E-Mail versenden", {}, kOff, kPlain, "mail"),
      Spec("ActSearchAssistant", "", "Suchbegriffs-Assistent aufrufen", {}, kOn, kPlain, "assistant"),
      Spec("ActLoadSearch", "Laden", "Sucheinstellungen laden", {}, kOn, kPlain, "load"),
      Spec("ActSaveSearch", "Speichern", "Sucheinstellungen speichern", {}, kOn, kPlain, "save"),
      Spec("ActDownloadPictures", "Bilder", "Bilder anzeigen", {}, kOn, kToggle, "pictures"),
      Spec("ActSwitchRowHeight", "Zeilenhöhe", "Zeilenhöhe umschalten", {}, kOn, kToggle, "row-height"),
      Spec("ActCopyNr", "Artikelnummer kopieren", "Artikelnummer in die Zwischenablage kopieren", {}, kOn, kPlain, "number"),
      Spec("ActCopy", "Kopieren", "Artikel-URL oder Artikelnummer in die Zwischenablage kopieren", {}, kOff, kPlain, "copy"),
      Spec("ActCopyTableToClipboard", "Zwischenablage", "Ergebnisliste in die Zwischenablage kopieren", {}, kOn, kPlain, "clipboard"),
      Spec("ActSaveTable", "Datei", "Ergebnisliste als Datei speichern", {}, kOn, kPlain, "save-table"),
      Spec("ActShowPDF", "Handbuch", "PDF-Handbuch aufrufen", {}, kOn, kPlain, "manual"),
      Spec("ActShowHomepage", "Homepage", "Virelo-Homepage aufrufen", {}, kOn, kPlain, "home"),
  };
  return specs;
}

QList<QAction*> CreateMainActions(QObject* owner) {
  QList<QAction*> actions;
  for (const TMainActionSpec& spec : MainActionSpecs()) {
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromUtf8(spec.Name));
    action->setText(spec.Caption);
    action->setIconText(spec.Caption);
    action->setToolTip(spec.Hint);
    action->setStatusTip(spec.Hint);
    action->setShortcut(spec.Shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(spec.Enabled);
    // The group-panel command does not flip itself; its handler ticks it after the grid has
    // shown or hidden the panel, and its ribbon button shows that tick.
    action->setCheckable(spec.Toggle || action->objectName() == QLatin1String("ActGroupPanel"));
    action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(spec.Icon))));
    actions << action;
  }
  return actions;
}
