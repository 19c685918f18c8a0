#include "data/ui/frm_save_searches.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "widgets/grid/grid.h"
#include "widgets/grid/grid_view.h"
#include "data/live_query.h"
#include "data/search_record.h"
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

TGridColumns SearchColumns() {
  TGridColumn txt = Column("ViewTxt", "Txt", QStringLiteral("Bezeichnung"), 175);
  txt.Editable = true;
  return {txt, Column("ViewSearchText", "SearchText", QStringLiteral("Suchbegriff(e)"), 165),
          Column("ViewCategoryText", "CategoryText", QStringLiteral("Kategorie"), 135),
          Column("ViewDatum", "Datum", QStringLiteral("Datum"), 130, TGridKind::DateTime)};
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
  resize(760, 420);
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
  Grd->SetColumns(SearchColumns());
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
    if (index.isValid()) ViewCellClick();
  });
  connect(View, &TGridView::CellDblClick, this, &TFrmSaveSearches::ViewCellDblClick);
  connect(View, &TGridView::FocusedRecordChanged, this, &TFrmSaveSearches::ViewFocusedRecordChanged);

  FormCreate();
}

TFrmSaveSearches::~TFrmSaveSearches() {
  Grd->SetSourceModel(nullptr);
  FQrySearches.SetEditableFields({});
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
  if (FQrySearches.RecNo() >= 0) View->FocusSourceRow(FQrySearches.RecNo());
  if (HasFocusedRow()) FQrySearches.SetRecNo(View->FocusedSourceRow());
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
  disconnect(View, nullptr, this, nullptr);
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
  if (sourceRow >= 0 && sourceRow < FQrySearches.RecordCount() && sourceRow != FQrySearches.RecNo())
    FQrySearches.SetRecNo(sourceRow);
  if (!FShown) return;
  SelectSaveExisting();
}

void TFrmSaveSearches::BtnDeleteClick() {
  if (!TaskDialog::Ask(this, {TTaskKind::Confirmation, QStringLiteral("Datensatz löschen"),
                              QStringLiteral("Soll der markierte Datensatz gelöscht werden?")}))
    return;
  try {
    FQrySearches.SetRecNo(View->FocusedSourceRow());
    FQrySearches.Delete();
  } catch (const TDatabaseError& error) {
    TaskDialog::Show(this, {TTaskKind::Error, error.Message(), QString()});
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

bool SaveSearch(QWidget* parent, TLiveQuery& qrySearches, const TSearchMask& mask) {
  TFrmSaveSearches dialog(qrySearches, parent);
  dialog.SetDialogMode(TDialogMode::dmSave);
  dialog.SetTxt(mask.SearchText);
  if (dialog.exec() != TFrmSaveSearches::mrOK) return false;
  QString error;
  try {
    error = SaveSearchToRecord(qrySearches, mask, dialog.Overwrite(), dialog.Name());
  } catch (const TDatabaseError& e) {
    error = e.Message();
  }
  if (error.isEmpty()) return true;
  TaskDialog::Show(parent, {TTaskKind::Error, error, QString()});
  return false;
}
