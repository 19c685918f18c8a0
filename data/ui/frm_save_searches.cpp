#include "data/ui/frm_save_searches.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/grid/grid.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_view.h"
#include "data/live_query.h"
#include "data/search_record.h"
#include "data/watch_budget_check.h"
#include "data/watch_list.h"
#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"
#include "shell/ui/application_error.h"
#include "shell/ui/form_position.h"
#include "shell/ui/task_dialog.h"

namespace {

const QString kLayoutSection = QStringLiteral("FrmSaveSearches.View");

TGridColumn Column(const char* name, const char* field, const QString& caption, int width,
                   TGridKind kind = TGridKind::Text) {
  TGridColumn c;
  c.Name = QString::fromLatin1(name);
  c.Field = QString::fromLatin1(field);
  c.Caption = caption;
  c.Width = width;
  c.Kind = kind;
  c.Groupable = false;  // the dialog has no group-by box
  return c;
}

// The saved searches' fields, then what the search agent knows of the watched ones (computed from
// `watchValue`: the row's value of the column with that name).
TGridColumns SearchColumns(const std::function<QVariant(int sourceRow, const QString& name)>& watchValue) {
  TGridColumn txt = Column("ViewTxt", "Txt", QStringLiteral("Bezeichnung"), 150);
  txt.Editable = true;
  TGridColumns columns = {txt, Column("ViewSearchText", "SearchText", QStringLiteral("Suchbegriff(e)"), 130),
                          Column("ViewCategoryText", "CategoryText", QStringLiteral("Kategorie"), 110),
                          Column("ViewDatum", "Datum", QStringLiteral("Datum"), 135, TGridKind::DateTime),
                          Column("ViewWatch", "Watch", QStringLiteral("Beobachten"), 80, TGridKind::YesNo)};
  TGridColumn unlooked = Column("ViewWatchUnlooked", "", QStringLiteral("Neu"), 45, TGridKind::Number);
  unlooked.Alignment = Qt::AlignRight | Qt::AlignVCenter;
  for (TGridColumn column : {Column("ViewWatchState", "", QStringLiteral("Zustand"), 130),
                             Column("ViewWatchLastRun", "", QStringLiteral("Letzter Lauf"), 135, TGridKind::DateTime),
                             unlooked}) {
    column.Computed = [watchValue, name = column.Name](int row) { return watchValue(row, name); };
    columns.push_back(column);
  }
  return columns;
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TFrmSaveSearches::TFrmSaveSearches(TLiveQuery& qrySearches, QWidget* parent)
    : QDialog(parent), FQrySearches(qrySearches) {
  setObjectName(QStringLiteral("FrmSaveSearches"));
  setMinimumSize(655, 300);
  resize(1070, 420);
  setSizeGripEnabled(true);

  BtnOK = Button(QStringLiteral("Laden && Suchen"), "BtnOK", this);
  BtnOK->setDefault(true);
  BtnLoad = Button(QStringLiteral("Laden"), "BtnLoad", this);
  BtnCancel = Button(QStringLiteral("Abbrechen"), "BtnCancel", this);
  BtnDelete = Button(QStringLiteral("Löschen"), "BtnDelete", this);

  PnlSaveOptions = Named(new QWidget(this), "PnlSaveOptions");
  RadSaveNew = Named(new QRadioButton(QStringLiteral("Als neue Sucheinstellung speichern"), PnlSaveOptions), "RadSaveNew");
  RadSaveNew->setChecked(true);
  RadSaveExisting = Named(
      new QRadioButton(QStringLiteral("Existierende Sucheinstellung überschreiben"), PnlSaveOptions), "RadSaveExisting");
  cxLabel1 = Named(new QLabel(QStringLiteral("Bezeichnung"), PnlSaveOptions), "cxLabel1");
  EdtTxt = Named(new QLineEdit(PnlSaveOptions), "EdtTxt");
  cxLabel1->setBuddy(EdtTxt);
  auto* options = new QGridLayout(PnlSaveOptions);
  options->setContentsMargins(0, 0, 0, 4);
  options->addWidget(RadSaveNew, 0, 0, 1, 3);
  options->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed), 1, 0);
  options->addWidget(cxLabel1, 1, 1);
  options->addWidget(EdtTxt, 1, 2);
  options->addWidget(RadSaveExisting, 2, 0, 1, 3);
  options->setColumnStretch(2, 1);

  Grd = Named(new TGrid(this), "Grd");
  View = Grd->View;
  Grd->SetColumns(SearchColumns([this](int row, const QString& name) { return WatchValue(row, name); }));
  connect(Grd->Model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { FRebuilding = true; });
  connect(Grd->Model(), &TGridModel::Rebuilt, this, &TFrmSaveSearches::GridRebuilt);
  RefreshRows();
  Grd->SetSourceModel(&FQrySearches);
  Grd->SortBy(QStringLiteral("ViewTxt"), Qt::AscendingOrder);

  auto* left = new QVBoxLayout;
  left->addWidget(PnlSaveOptions);
  left->addWidget(Grd, 1);
  // The button column; in save mode "Laden" is hidden and the others close up under the first.
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(8);
  for (QPushButton* button : {BtnOK, BtnLoad, BtnCancel, BtnDelete}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnLoad, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnDelete, &QPushButton::clicked, this, &TFrmSaveSearches::BtnDeleteClick);
  connect(RadSaveNew, &QRadioButton::clicked, this, &TFrmSaveSearches::RadSaveNewClick);
  connect(RadSaveExisting, &QRadioButton::clicked, this, &TFrmSaveSearches::RadSaveNewClick);
  connect(EdtTxt, &QLineEdit::textChanged, this, &TFrmSaveSearches::RadSaveNewClick);
  connect(View, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    ViewCellClick();
    if (View->GridModel()->Columns()[static_cast<size_t>(index.column())].Name == QLatin1String("ViewWatch"))
      ViewWatchClick(View->GridModel()->SourceRow(index));
  });
  connect(View, &TGridView::CellDblClick, this, &TFrmSaveSearches::ViewCellDblClick);
  connect(View, &TGridView::FocusedRecordChanged, this, &TFrmSaveSearches::ViewFocusedRecordChanged);
  // Shown once the grid's editor has closed.
  connect(&FQrySearches, &TLiveQuery::EditFailed, this, &TFrmSaveSearches::ShowEditError, Qt::QueuedConnection);

  FormCreate();
}

TFrmSaveSearches::~TFrmSaveSearches() {
  Grd->SetSourceModel(nullptr);
  FQrySearches.SetEditableFields({});
}

// Another copy of the program may have added, changed or deleted saved searches since they were
// read, and the search agents of both may have run.
void TFrmSaveSearches::RefreshRows() {
  if (!FQrySearches.Active()) return;
  try {
    const TWatchStore store(FQrySearches.Database());
    FWatchList = ReadWatchList(store, store.SearchNames().keys());
    FQrySearches.Refresh();
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(isVisible() ? this : parentWidget(), {TTaskKind::Error, error.Message(), QString()});
  }
}

// The agent's columns of a row: nothing for a search that is not watched. The state is what the
// agent's last run left: without the eBay keys that run left "Zugang fehlt" itself, so the dialog
// need not open the secret store to tell.
QVariant TFrmSaveSearches::WatchValue(int sourceRow, const QString& column) const {
  const int watch = FQrySearches.FieldIndex(QStringLiteral("Watch"));
  const bool watched = watch >= 0 && FQrySearches.Value(sourceRow, watch).toBool();
  if (!watched) return {};
  const TWatchListEntry entry =
      FWatchList.value(FQrySearches.Value(sourceRow, FQrySearches.FieldIndex(QStringLiteral("Id"))).toString());
  if (column == QLatin1String("ViewWatchState")) return WatchStateText(watched, entry.State, true);
  if (column == QLatin1String("ViewWatchLastRun"))
    return entry.State.LastRun.isValid() ? QVariant(entry.State.LastRun.toLocalTime()) : QVariant();
  return entry.Unlooked;
}

void TFrmSaveSearches::FormCreate() {
  FQrySearches.SetEditableFields({QStringLiteral("Txt")});
  ReadIniFile();
}

void TFrmSaveSearches::ReadIniFile() {
  TkivIniFile ini(IniFileName());
  ReadFormPosition(this, ini);
  Grd->LoadLayout(ini, kLayoutSection);
}

void TFrmSaveSearches::WriteIniFile() {
  TkivIniFile ini(IniFileName());
  WriteFormPosition(this, ini);
  Grd->SaveLayout(ini, kLayoutSection);
}

void TFrmSaveSearches::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFrmSaveSearches::FormShow() {
  const TSaveSearchesCaptions captions = SaveSearchesCaptions(FDialogMode);
  setWindowTitle(captions.Window);
  BtnOK->setText(captions.BtnOK);
  if (FDialogMode == TDialogMode::dmSave) EdtTxt->setText(FTxt);
  BtnLoad->setVisible(FDialogMode == TDialogMode::dmLoad);
  PnlSaveOptions->setVisible(FDialogMode == TDialogMode::dmSave);
  // The grid starts on the current saved search, where there is one.
  LineUpRows();
  FShown = true;
  View->setFocus();
  RadSaveNewClick();
}

void TFrmSaveSearches::FormClose() { WriteIniFile(); }

void TFrmSaveSearches::done(int result) {
  // A layout that cannot be stored is told; the dialog closes all the same.
  ShowingErrors(this, [this] { FormClose(); });
  // The caller goes on with QrySearches and its current row as they are now: the grid lets go of
  // them, so that the rows the caller adds or changes move neither the options nor the row.
  if (HasFocusedRow()) FQrySearches.SetRecNo(View->FocusedSourceRow());
  disconnect(View, nullptr, this, nullptr);
  disconnect(Grd->Model(), nullptr, this, nullptr);
  disconnect(&FQrySearches, nullptr, this, nullptr);
  Grd->SetSourceModel(nullptr);
  QDialog::done(result);
}

bool TFrmSaveSearches::HasFocusedRow() const { return View->FocusedSourceRow() >= 0; }

bool TFrmSaveSearches::Overwrite() const { return RadSaveExisting->isChecked(); }

QString TFrmSaveSearches::Name() const { return EdtTxt->text(); }

void TFrmSaveSearches::RadSaveNewClick() {
  const TSaveSearchesEnabled enabled =
      SaveSearchesEnabled({FDialogMode, RadSaveNew->isChecked(), EdtTxt->text().isEmpty(), HasFocusedRow()});
  EdtTxt->setEnabled(enabled.EdtTxt);
  BtnOK->setEnabled(enabled.BtnOK);
  BtnLoad->setEnabled(enabled.BtnLoad);
  BtnDelete->setEnabled(enabled.BtnDelete);
}

void TFrmSaveSearches::SelectSaveExisting() {
  RadSaveExisting->setChecked(true);
  RadSaveNewClick();
}

void TFrmSaveSearches::ViewCellClick() { SelectSaveExisting(); }

void TFrmSaveSearches::ViewCellDblClick() {
  if (BtnOK->isEnabled()) done(mrOK);
}

void TFrmSaveSearches::ViewFocusedRecordChanged(int sourceRow) {
  if (FRebuilding || !FShown) return;  // the grid's own moves: GridRebuilt and FormShow line the rows up
  const bool moved = sourceRow >= 0 && sourceRow < FQrySearches.RecordCount() && sourceRow != FQrySearches.RecNo();
  if (!moved) {
    RadSaveNewClick();
    return;
  }
  FQrySearches.SetRecNo(sourceRow);
  SelectSaveExisting();
}

// The current saved search keeps the focus where the grid shows it, else it follows the grid.
void TFrmSaveSearches::LineUpRows() {
  const int current = FQrySearches.RecNo();
  if (current >= 0 && View->FocusSourceRow(current)) return;
  if (HasFocusedRow()) FQrySearches.SetRecNo(View->FocusedSourceRow());
}

// After every rebuild the grid has focused its first row.
void TFrmSaveSearches::GridRebuilt() {
  LineUpRows();
  FRebuilding = false;
  RadSaveNewClick();
}

// A click into "Beobachten" marks the saved search watched, or no longer; a search that would
// pass the daily call budget is refused with an interval that suffices.
void TFrmSaveSearches::ViewWatchClick(int sourceRow) {
  if (sourceRow < 0 || sourceRow >= FQrySearches.RecordCount()) return;
  try {
    FQrySearches.SetRecNo(sourceRow);
    const QString refusal =
        SetCurrentSearchWatched(FQrySearches, !FQrySearches.Value(QStringLiteral("Watch")).toBool(), IniFileName());
    if (!refusal.isEmpty()) TaskDialog::Show(this, {TTaskKind::Warning, kWatchRefusalHeadline, refusal});
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Die Beobachtung kann nicht geändert werden"), error.Message()});
  }
}

void TFrmSaveSearches::ShowEditError(const QString& message, bool recordGone) {
  TaskDialog::Show(this, {TTaskKind::Error, QStringLiteral("Die Bezeichnung kann nicht geändert werden"), message});
  if (recordGone) RefreshRows();
}

void TFrmSaveSearches::BtnDeleteClick() {
  const int focused = View->FocusedSourceRow();
  if (focused < 0) return;
  if (!TaskDialog::Ask(this, {TTaskKind::Confirmation, QStringLiteral("Datensatz löschen"),
                              QStringLiteral("Soll der markierte Datensatz gelöscht werden?")}))
    return;
  const std::vector<int>& shown = View->GridModel()->VisibleRows();
  const size_t position = size_t(std::find(shown.begin(), shown.end(), focused) - shown.begin());
  try {
    FQrySearches.SetRecNo(focused);
    FQrySearches.Delete();
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, error.Message(), QString()});
  }
  // The row shown below the deleted one takes the focus, the one above when it was the last.
  const std::vector<int>& rest = View->GridModel()->VisibleRows();
  if (!rest.empty()) {
    const int row = rest[std::min(position, rest.size() - 1)];
    FQrySearches.SetRecNo(row);
    View->FocusSourceRow(row);
  }
  RadSaveNewClick();
}

TLoadSearchOutcome LoadSearch(QWidget* parent, TLiveQuery& qrySearches, TSearchMask& mask) {
  TFrmSaveSearches dialog(qrySearches, parent);
  dialog.SetDialogMode(TDialogMode::dmLoad);
  const int result = dialog.exec();
  if (result != TFrmSaveSearches::mrOK && result != TFrmSaveSearches::mrYes) return TLoadSearchOutcome::Cancelled;
  try {
    const QString id = qrySearches.Value(QStringLiteral("Id")).toString();
    if (!LoadSearchFromRecord(qrySearches, id, mask)) return TLoadSearchOutcome::Cancelled;
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(parent, {TTaskKind::Error, error.Message(), QString()});
    return TLoadSearchOutcome::Cancelled;
  }
  return result == TFrmSaveSearches::mrOK ? TLoadSearchOutcome::LoadedToSearch : TLoadSearchOutcome::Loaded;
}

namespace {

// The row to overwrite was deleted by a second copy of the program: offer to store it anew.
bool SaveGoneSearchAsNew(QWidget* parent, TLiveQuery& qrySearches, const TSearchMask& mask, const QString& name) {
  const bool asNew = TaskDialog::Ask(
      parent, {TTaskKind::Confirmation, QStringLiteral("Die Sucheinstellung »%1« gibt es nicht mehr").arg(name),
               QStringLiteral("Sie wurde inzwischen gelöscht, vielleicht von einem zweiten laufenden Virelo. "
                              "Soll sie als neue Sucheinstellung gespeichert werden?")});
  qrySearches.Refresh();
  if (!asNew) return false;
  const QString error = SaveSearchToRecord(qrySearches, mask, false, name);
  if (error.isEmpty()) return true;
  TaskDialog::Show(parent, {TTaskKind::Error, error, QString()});
  return false;
}

void WarnSearchesInMemory(QWidget* parent) {
  TaskDialog::Show(parent, {TTaskKind::Warning, QStringLiteral("Sucheinstellungen können nicht dauerhaft gespeichert werden"),
                            QStringLiteral("Der Datenordner ist nicht benutzbar. Die Sucheinstellung bleibt nur "
                                           "erhalten, bis Virelo beendet wird.")});
}

}  // namespace

bool SaveSearch(QWidget* parent, TLiveQuery& qrySearches, const TSearchMask& mask) {
  TFrmSaveSearches dialog(qrySearches, parent);
  dialog.SetDialogMode(TDialogMode::dmSave);
  dialog.SetTxt(mask.SearchText);
  if (dialog.exec() != TFrmSaveSearches::mrOK) return false;
  QString error;
  try {
    const QString overwritten = dialog.Overwrite() ? qrySearches.Value(QStringLiteral("Txt")).toString() : QString();
    try {
      error = SaveSearchToRecord(qrySearches, mask, dialog.Overwrite(), dialog.Name());
    } catch (const TRecordGoneError&) {
      if (!SaveGoneSearchAsNew(parent, qrySearches, mask, overwritten)) return false;
    }
  } catch (const TDatabaseError& e) {
    error = e.Message();
  }
  if (!error.isEmpty()) {
    TaskDialog::Show(parent, {TTaskKind::Error, error, QString()});
    return false;
  }
  if (qrySearches.Database().InMemory()) WarnSearchesInMemory(parent);
  return true;
}
