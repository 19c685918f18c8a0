/*
 * Turns the warnings of a Browse answer into German text for the user. BrowseWarningText picks a
 * fixed German sentence by the numeric errorId and falls back to eBay's own message.
 * BrowseWarningsText builds one message from all warnings of an answer, each line prefixed with
 * its code.
 */
#include "search/browse_warnings.h"

#include <QStringList>

namespace {

// Returns the value of the first parameter with this name, or an empty text when the warning
// carries none.
QString Parameter(const TBrowseWarning& w, const char* name) {
  for (const auto& [key, value] : w.Parameters)
    if (key == name) return QString::fromStdString(value);
  return {};
}

}  // namespace

QString BrowseWarningText(const TBrowseWarning& w) {
  // A code that is not a number becomes 0 and so falls to eBay's message in the default branch.
  const int code = QString::fromStdString(w.Code).toInt();
  switch (code) {
    case 12002: {
      const QString filter = Parameter(w, "filterName");
      return filter.isEmpty() ? QStringLiteral("Ein Filterwert ist ungültig; eBay hat den Filter nicht angewandt.")
                              : QStringLiteral("Der Wert des Filters „%1“ ist ungültig; eBay hat ihn nicht angewandt.").arg(filter);
    }
    case 12003: return QStringLiteral("Ein Verkäufername ist bei eBay unbekannt.");
    case 12008: return QStringLiteral("Die Sortierung ist ungültig; eBay sortiert nach bester Übereinstimmung.");
    case 12009: return QStringLiteral("Die Kategorie ist ungültig; eBay hat sie nicht angewandt.");
    case 12010:
      return QStringLiteral("Die Angaben zur Abholung (Land, PLZ, Umkreis) sind unvollständig oder ungültig; eBay hat "
                            "den Abholfilter nicht angewandt.");
    case 12011: return QStringLiteral("Für die Artikelverfügbarkeit fehlt das Lieferland; eBay hat den Filter nicht angewandt.");
    case 12012: return QStringLiteral("Der Preisfilter braucht eine gültige Währung; eBay hat ihn nicht angewandt.");
    case 12014:
      return QStringLiteral("Den Verkäufertyp (privat/gewerblich) filtert eBay auf diesem Marktplatz nicht; eBay hat "
                            "den Filter nicht angewandt.");
    case 12015: return QStringLiteral("Die PLZ passt nicht zum gewählten Land; eBay hat den Filter nicht angewandt.");
    default: return QString::fromStdString(w.Message);
  }
}

QString BrowseWarningsText(const std::vector<TBrowseWarning>& warnings) {
  QStringList lines;
  for (const TBrowseWarning& w : warnings) {
    const QString line = QStringLiteral("Hinweis %1: %2").arg(QString::fromStdString(w.Code), BrowseWarningText(w));
    // Duplicates are judged by the whole line, so one code with two different filter names gives
    // two lines; each line keeps the place of its first occurrence.
    if (!lines.contains(line)) lines << line;
  }
  if (lines.isEmpty()) return {};
  return lines.join('\n') + QStringLiteral("\n\nDie Suche wird fortgesetzt.");
}
