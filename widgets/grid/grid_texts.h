// Every text the grid shows, German, in one table so that they can be read at a glance.
#pragma once

#include <QString>

namespace GridTexts {

// Header and group panel menus.
inline constexpr const char* SortAscending = "Aufsteigend sortieren";
// The texts are UTF-8 literals; inline constexpr lets every file that includes this header share
// one definition of each pointer.
inline constexpr const char* SortDescending = "Absteigend sortieren";
// Characters such as ö, ä and ß survive only because GridText decodes with fromUtf8; reading these
// literals as Latin-1 would garble them.
inline constexpr const char* ClearSorting = "Sortierung löschen";
inline constexpr const char* GroupByThisColumn = "Nach dieser Spalte gruppieren";
inline constexpr const char* UngroupThisColumn = "Gruppierung nach dieser Spalte aufheben";
inline constexpr const char* ClearGrouping = "Gruppierung aufheben";
inline constexpr const char* GroupPanel = "Gruppierungsbereich";
inline constexpr const char* RemoveColumn = "Spalte entfernen";
inline constexpr const char* FieldChooser = "Feldauswahl";
inline constexpr const char* BestFit = "Optimale Breite";
inline constexpr const char* BestFitAll = "Optimale Breite (alle Spalten)";
inline constexpr const char* Alignment = "Ausrichtung";
inline constexpr const char* AlignLeft = "Links";
inline constexpr const char* AlignCenter = "Zentriert";
inline constexpr const char* AlignRight = "Rechts";
inline constexpr const char* FullExpand = "Alle Gruppen aufklappen";
inline constexpr const char* FullCollapse = "Alle Gruppen zuklappen";
inline constexpr const char* FilterRow = "Filterleiste";
inline constexpr const char* Footer = "Fußzeile";
inline constexpr const char* QuickCustomization = "Spalten ein- und ausblenden";

// Group panel, empty view, column chooser.
inline constexpr const char* GroupPanelHint = "Zum Gruppieren Spalte an diese Position ziehen";
inline constexpr const char* NoData = "<Keine Daten zum Anzeigen>";
inline constexpr const char* FieldChooserHint = "Spalte in die Kopfzeile ziehen oder doppelklicken";
inline constexpr const char* FieldChooserEmpty = "<Alle Spalten sichtbar>";

// Footer summaries (menu entries, then the hints of the footer cells; %1 is the value).
inline constexpr const char* SummarySum = "Summe";
inline constexpr const char* SummaryMin = "Minimum";
inline constexpr const char* SummaryMax = "Maximum";
inline constexpr const char* SummaryCount = "Anzahl";
inline constexpr const char* SummaryAverage = "Durchschnitt";
inline constexpr const char* SummaryNone = "Keine";
inline constexpr const char* SummarySumText = "Summe: %1";
inline constexpr const char* SummaryMinText = "Minimum: %1";
inline constexpr const char* SummaryMaxText = "Maximum: %1";
inline constexpr const char* SummaryCountText = "Anzahl: %1";
inline constexpr const char* SummaryAverageText = "Durchschnitt: %1";

// Filter: filter row, filter summary bar, filter drop-down, custom filter dialog.
inline constexpr const char* FilterRowHint = "Geben Sie hier Ihre Filterkriterien ein";
// Shown by the filter bar's label when the model's filter summary is empty; the summary itself
// goes into the label's tooltip.
inline constexpr const char* NoFilter = "<Kein Filter>";
// Tooltip of the filter bar's check box, which switches the filter on and off without losing it.
inline constexpr const char* FilterActive = "Filter aktiv";
// Text of the filter bar's clear button; ClearFilterHint below is its tooltip.
inline constexpr const char* ClearFilter = "Filter löschen";
inline constexpr const char* ClearFilterHint = "Alle Filterbedingungen entfernen";
inline constexpr const char* FilterAll = "(Alle)";
inline constexpr const char* FilterCustom = "(Benutzerdefiniert...)";
inline constexpr const char* FilterBlanks = "(Leer)";
inline constexpr const char* CustomFilterTitle = "Benutzerdefinierter Filter";
inline constexpr const char* CustomFilterShowRows = "Zeilen anzeigen, in denen:";
inline constexpr const char* And = "und";
inline constexpr const char* Or = "oder";
inline constexpr const char* Ok = "OK";
inline constexpr const char* Cancel = "Abbrechen";
inline constexpr const char* OpEquals = "ist gleich";
inline constexpr const char* OpNotEquals = "ist ungleich";
inline constexpr const char* OpLess = "ist kleiner als";
inline constexpr const char* OpLessOrEqual = "ist kleiner oder gleich";
inline constexpr const char* OpGreater = "ist größer als";
inline constexpr const char* OpGreaterOrEqual = "ist größer oder gleich";
inline constexpr const char* OpContains = "enthält";
inline constexpr const char* OpNotContains = "enthält nicht";
inline constexpr const char* OpBeginsWith = "beginnt mit";
inline constexpr const char* OpEndsWith = "endet mit";
inline constexpr const char* OpIsBlank = "ist leer";
inline constexpr const char* OpIsNotBlank = "ist nicht leer";
// Filter summary words: "Artikel enthält 'Lampe' und Gebote ist gleich 3".
inline constexpr const char* FilterQuoted = "'%1'";

// Yes/no cells.
inline constexpr const char* Yes = "Ja";
inline constexpr const char* No = "Nein";

// Navigator hints.
inline constexpr const char* NavFirst = "Erster Datensatz";
inline constexpr const char* NavPriorPage = "Vorherige Seite";
inline constexpr const char* NavPrior = "Vorheriger Datensatz";
inline constexpr const char* NavNext = "Nächster Datensatz";
inline constexpr const char* NavNextPage = "Nächste Seite";
inline constexpr const char* NavLast = "Letzter Datensatz";
// The navigator fills %1 with the focused record's 1-based position and %2 with the number of
// visible rows, both formatted by the model's locale; with no rows or no focused record the label
// stays empty.
inline constexpr const char* NavRecordOf = "Datensatz %1 von %2";

}  // namespace GridTexts

// The QString of one of the texts above.
inline QString GridText(const char* text) { return QString::fromUtf8(text); }
