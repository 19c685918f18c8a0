/*
 * Holds the grid's two dialogs. The column chooser is a tool window listing the columns whose
 * header sections are hidden; an entry can be double-clicked, which emits ShowColumn, or dragged,
 * with the column index as MIME data. The custom filter dialog shows two operator/value rows
 * joined by And or Or, starts from a current TGridColumnFilter and gives a new one back through
 * Filter(). The chooser reads the header state only in Refresh, which the constructor calls once,
 * so it must be called again after columns are shown or hidden.
 */
#include "widgets/grid/grid_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDrag>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/grid/grid_header.h"
#include "widgets/grid/grid_model.h"
#include "widgets/grid/grid_texts.h"
#include "widgets/grid/grid_view.h"

namespace {

// Item data role holding a column's index. The "empty" placeholder item has no value under it, so
// its data is invalid.
constexpr int kColumnRole = Qt::UserRole + 1;

// A list whose entries can be dragged into the grid's header.
class TChooserList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(GridColumnMimeType)}; }
  // Only the first item is used, which fits the list's single selection. The payload is the column
  // index as decimal text, e.g. "3". With no items it returns nullptr and no drag data is
  // produced.
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    if (items.isEmpty()) return nullptr;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(GridColumnMimeType), QByteArray::number(items.first()->data(kColumnRole).toInt()));
    return mime;
  }
};

}  // namespace

TGridColumnChooser::TGridColumnChooser(TGridView* view, QWidget* parent)
    : QDialog(parent, Qt::Tool), FView(view), FList(new TChooserList(this)) {
  setObjectName(QStringLiteral("ColumnChooser"));
  setWindowTitle(GridText(GridTexts::FieldChooser));
  FList->setObjectName(QStringLiteral("ColumnChooserList"));
  FList->setDragEnabled(true);
  FList->setDragDropMode(QAbstractItemView::DragOnly);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* hint = new QLabel(GridText(GridTexts::FieldChooserHint), this);
  hint->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(FList, 1);
  layout->addWidget(hint);
  resize(220, 300);
  // A double click on the placeholder finds invalid data and emits nothing.
  connect(FList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const QVariant column = item->data(kColumnRole);
    if (column.isValid()) emit ShowColumn(column.toInt());
  });
  Refresh();
}

// Clears and rebuilds the list. The index c serves as both the model column and the header's
// logical section.
void TGridColumnChooser::Refresh() {
  FList->clear();
  const TGridModel* model = FView->GridModel();
  QHeaderView* header = FView->header();
  for (size_t c = 0; c < model->Columns().size(); ++c) {
    if (!header->isSectionHidden(static_cast<int>(c))) continue;
    auto* item = new QListWidgetItem(model->Columns()[c].Caption, FList);
    item->setData(kColumnRole, static_cast<int>(c));
  }
  // Sorts by caption text. Each item keeps its own column index, so the order on screen does not
  // matter to the signal or the drag.
  FList->sortItems();
  // The placeholder is added after sorting. With no flags it can be neither selected nor dragged.
  if (FList->count() == 0) {
    auto* empty = new QListWidgetItem(GridText(GridTexts::FieldChooserEmpty), FList);
    empty->setFlags(Qt::NoItemFlags);
  }
}

TGridCustomFilterDialog::TGridCustomFilterDialog(const QString& caption, const QStringList& values,
                                                 const TGridColumnFilter& current, QWidget* parent)
    : QDialog(parent), FAnd(new QRadioButton(GridText(GridTexts::And), this)), FOr(new QRadioButton(GridText(GridTexts::Or), this)) {
  setObjectName(QStringLiteral("CustomFilterDialog"));
  setWindowTitle(GridText(GridTexts::CustomFilterTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(GridText(GridTexts::CustomFilterShowRows), this));
  auto* captionLabel = new QLabel(caption, this);
  QFont bold = captionLabel->font();
  bold.setBold(true);
  captionLabel->setFont(bold);
  layout->addWidget(captionLabel);
  auto* grid = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    FOps[i] = new QComboBox(this);
    FOps[i]->setObjectName(QStringLiteral("Operator%1").arg(i + 1));
    // Only the second row gets a blank operator with data -1, meaning "no second condition".
    // Filter skips it.
    if (i == 1) FOps[i]->addItem(QString(), -1);
    for (TGridFilterOp op : GridFilterOps()) FOps[i]->addItem(GridFilterOpText(op), static_cast<int>(op));
    FValues[i] = new QComboBox(this);
    FValues[i]->setObjectName(QStringLiteral("Value%1").arg(i + 1));
    FValues[i]->setEditable(true);
    // Only the first 500 values are offered as choices. Any other text can still be typed.
    FValues[i]->addItems(values.mid(0, 500));
    FValues[i]->setCurrentIndex(-1);
    FValues[i]->setMinimumWidth(180);
    FValues[i]->setInsertPolicy(QComboBox::NoInsert);
  }
  grid->addWidget(FOps[0], 0, 0);
  grid->addWidget(FValues[0], 0, 1);
  auto* joins = new QHBoxLayout;
  joins->addWidget(FAnd);
  joins->addWidget(FOr);
  joins->addStretch(1);
  grid->addLayout(joins, 1, 0, 1, 2);
  grid->addWidget(FOps[1], 2, 0);
  grid->addWidget(FValues[1], 2, 1);
  layout->addLayout(grid);
  FAnd->setObjectName(QStringLiteral("JoinAnd"));
  FOr->setObjectName(QStringLiteral("JoinOr"));
  FAnd->setChecked(!current.Or);
  FOr->setChecked(current.Or);
  // At most two conditions are loaded. If findData finds no entry it returns -1, which leaves that
  // operator box with no selection.
  for (size_t i = 0; i < current.Conditions.size() && i < 2; ++i) {
    QComboBox* ops = FOps[i];
    ops->setCurrentIndex(ops->findData(static_cast<int>(current.Conditions[i].Op)));
    FValues[i]->setEditText(current.Conditions[i].Value);
  }
  // The first row defaults to Equals. The second row stays on its blank entry, the first one
  // added.
  if (current.Conditions.empty()) FOps[0]->setCurrentIndex(FOps[0]->findData(static_cast<int>(TGridFilterOp::Equals)));
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(GridText(GridTexts::Ok), QDialogButtonBox::AcceptRole);
  buttons->addButton(GridText(GridTexts::Cancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TGridColumnFilter TGridCustomFilterDialog::Filter() const {
  TGridColumnFilter filter;
  filter.Or = FOr->isChecked();
  for (int i = 0; i < 2; ++i) {
    const int op = FOps[i]->currentData().toInt();
    // With no selection, currentData is invalid and toInt gives 0, which could be a real operator.
    // The index check prevents that.
    if (op < 0 || FOps[i]->currentIndex() < 0) continue;
    const auto kind = static_cast<TGridFilterOp>(op);
    const QString value = FValues[i]->currentText();
    // A row with empty text is dropped unless its operator needs no value. For example, Equals
    // with "" is skipped, while IsBlank with "" is kept.
    if (value.isEmpty() && kind != TGridFilterOp::IsBlank && kind != TGridFilterOp::IsNotBlank) continue;
    filter.Conditions.push_back({kind, value});
  }
  return filter;
}
