import re
def sub(p, a, b):
    s=open(p).read()
    assert a in s, (p,a)
    s=s.replace(a,b,1)
    open(p,'w').write(s)
p='data/ui/frm_save_searches.cpp'
sub(p,'''          Column("ViewDatum", "Datum", QStringLiteral("Datum"), 130, TGridKind::DateTime)};''','''          Column("ViewDatum", "Datum", QStringLiteral("Datum"), 130, TGridKind::DateTime),
          Column("ViewWatch", "Watch", QStringLiteral("Beobachten"), 85, TGridKind::YesNo)};''')
sub(p,'''  connect(View, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) ViewCellClick();
  });''','''  connect(View, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    ViewCellClick();
    if (View->GridModel()->Columns()[static_cast<size_t>(index.column())].Name == QLatin1String("ViewWatch"))
      ViewWatchClick(View->GridModel()->SourceRow(index));
  });''')
sub(p,'''void TFrmSaveSearches::ShowEditError(''','''// A click into "Beobachten" marks the saved search watched, or no longer; a search that would
// pass the daily call budget is refused with an interval that suffices.
void TFrmSaveSearches::ViewWatchClick(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= FQrySearches.RecordCount()) return;
  try {
    FQrySearches.SetRecNo(sourceRow);
    const bool watched = FQrySearches.Value(QStringLiteral("Watch")).toBool();
    if (!watched) {
      const QString refusal = WatchRefusal(FQrySearches, IniFileName());
      if (!refusal.isEmpty()) {
        TaskDialog::Show(this, {TTaskKind::Warning, QStringLiteral("Zu viele Abrufe am Tag"), refusal});
        return;
      }
    }
    FQrySearches.Edit();
    FQrySearches.SetValue(QStringLiteral("Watch"), !watched);
    FQrySearches.Post();
  } catch (const TDatabaseError& error) {
    FQrySearches.Cancel();
    TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Die Beobachtung kann nicht geändert werden"), error.Message()});
  }
}

void TFrmSaveSearches::ShowEditError(''')
sub(p,'#include "data/search_record.h"\n','#include "data/search_record.h"\n#include "data/watch_budget_check.h"\n')
p='data/ui/frm_save_searches.h'
sub(p,'''  void ViewCellDblClick();''','''  void ViewCellDblClick();
  void ViewWatchClick(int sourceRow);''')
sub(p,'''// place and saved searches deleted; both take effect at once.''','''// place and saved searches deleted; both take effect at once. The column "Beobachten" marks a saved
// search for the search agent (within the daily call budget).''')
