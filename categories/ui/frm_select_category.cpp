/*
 * A dialog for choosing a category from the cached tree. BuildTree indexes FDM.QryCategories with
 * TCategoryTreeIndex and shows an "Alle" root with the top-level categories. Deeper levels are
 * filled lazily: a node with subcategories carries an empty placeholder child, which is replaced
 * by the real children when the node is first expanded. A refresh, started from the refresh button
 * after a confirmation, switches the controls through one hook and rebuilds the tree through
 * another. SelectCategoryInto ties the dialog to a combo box: it preselects the box's id and, on
 * OK, selects or adds the chosen category there.
 */
#include "categories/ui/frm_select_category.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "shell/kiv_ini_files.h"
#include "shell/project_globals.h"
#include "shell/ui/application_error.h"
#include "shell/ui/form_position.h"
#include "shell/ui/task_dialog.h"

namespace {

constexpr int kIdRole = Qt::UserRole;

int NodeId(const QTreeWidgetItem* node) { return node ? node->data(0, kIdRole).toInt() : 0; }

// A placeholder has id 0 and an empty text; the "Alle" root also has id 0 but has a text, so it
// never counts as one.
bool IsPlaceholder(const QTreeWidgetItem* node) { return node && NodeId(node) == 0 && node->text(0).isEmpty(); }

QTreeWidgetItem* NewNode(const QString& text, int id) {
  auto* node = new QTreeWidgetItem(QStringList{text});
  node->setData(0, kIdRole, id);
  return node;
}

// A category node; one that has subcategories gets a placeholder child for its expand button.
QTreeWidgetItem* CategoryNode(const TCategoryNodeInfo& info) {
  QTreeWidgetItem* node = NewNode(info.Name, info.Id);
  // The placeholder makes the tree show an expand button before any children are loaded.
  if (info.HasChildren) node->addChild(NewNode(QString(), 0));
  return node;
}

QList<QTreeWidgetItem*> CategoryNodes(const std::vector<TCategoryNodeInfo>& infos) {
  QList<QTreeWidgetItem*> nodes;
  nodes.reserve(static_cast<qsizetype>(infos.size()));
  for (const TCategoryNodeInfo& info : infos) nodes.append(CategoryNode(info));
  return nodes;
}

// The hourglass while a long step runs on the main thread, restored also on failure.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Suspends a widget's repainting for a scope.
class TUpdatesSuspended {
 public:
  // The earlier state is restored rather than plain true, so a suspension inside another leaves
  // repainting off until the outer one ends.
  explicit TUpdatesSuspended(QWidget* widget) : FWidget(widget), FWasEnabled(widget->updatesEnabled()) {
    FWidget->setUpdatesEnabled(false);
  }
  ~TUpdatesSuspended() { FWidget->setUpdatesEnabled(FWasEnabled); }
  TUpdatesSuspended(const TUpdatesSuspended&) = delete;
  TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

 private:
  QWidget* FWidget;
  bool FWasEnabled;
};

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TFrmSelectCategory::TFrmSelectCategory(TDMDB& dm, QWidget* parent)
    : QDialog(parent),
      FDM(dm),
      FRefresh(dm, {[this](bool enabled) { SetControlsEnabled(enabled); }, [this] { BuildTree(); }, nullptr}) {
  setObjectName(QStringLiteral("FrmSelectCategory"));
  setWindowTitle(QStringLiteral("Kategorie auswählen"));
  setMinimumSize(300, 300);
  resize(420, 480);

  Tree = new QTreeWidget(this);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  Tree->setColumnCount(1);
  Tree->setRootIsDecorated(false);  // no lines and no button at the root level
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tree->setSelectionMode(QAbstractItemView::SingleSelection);
  Tree->setUniformRowHeights(true);
  // The selection stays visible when the tree loses the focus.
  QPalette palette = Tree->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  Tree->setPalette(palette);

  BtnOK = Button(QStringLiteral("OK"), "BtnOK", this);
  BtnOK->setDefault(true);
  BtnCancel = Button(QStringLiteral("Abbrechen"), "BtnCancel", this);
  BtnRefreshCategories = Button(QStringLiteral("Aktualisieren"), "BtnRefreshCategories", this);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnCancel);
  buttons->addStretch(1);
  buttons->addWidget(BtnRefreshCategories);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Tree, 1);
  layout->addLayout(buttons);

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnRefreshCategories, &QPushButton::clicked, this, &TFrmSelectCategory::BtnRefreshCategoriesClick);
  connect(Tree, &QTreeWidget::itemExpanded, this, &TFrmSelectCategory::TreeExpanding);
  connect(Tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeChanging(current); });

  FormCreate();
}

TFrmSelectCategory::~TFrmSelectCategory() {
  // A refresh still running must not call back into a dialog that is gone.
  if (FRefresh.IsRunning()) FDM.eBayTrading.Abort();
  // SetControlsEnabled(false) pushed a wait cursor; while the dialog is not idle that cursor is
  // still pushed, and popping it here keeps the application from being left with an hourglass.
  if (!FIdle) QApplication::restoreOverrideCursor();
}

void TFrmSelectCategory::FormCreate() {
  TkivIniFile ini(IniFileName());
  ReadFormPosition(this, ini);  // section "FrmSelectCategory"
  BuildTree();
}

void TFrmSelectCategory::FormClose() {
  TkivIniFile ini(IniFileName());
  WriteFormPosition(this, ini);
}

void TFrmSelectCategory::done(int result) {
  // A layout that cannot be stored is told; the dialog closes all the same.
  ShowingErrors(this, [this] { FormClose(); });
  QDialog::done(result);
}

void TFrmSelectCategory::BuildTree() {
  TWaitCursor hourglass;
  TUpdatesSuspended suspended(Tree);
  // The index is rebuilt on every call because a refresh replaces the contents of QryCategories,
  // and the row numbers of the old index would no longer match.
  FIndex = TCategoryTreeIndex(FDM.QryCategories);
  Tree->clear();
  QTreeWidgetItem* root = NewNode(QStringLiteral("Alle"), 0);
  Tree->addTopLevelItem(root);
  root->addChildren(CategoryNodes(FIndex.TopLevel()));
  root->setExpanded(true);
  // OK becomes usable only when the dialog is idle and some node is current.
  UpdateOkButton();
}

void TFrmSelectCategory::TreeExpanding(QTreeWidgetItem* node) {
  // Only the first expansion loads children; later ones find real nodes. A node with no first
  // child at all is left as it is.
  if (!IsPlaceholder(node->child(0))) return;  // built already
  TUpdatesSuspended suspended(Tree);
  delete node->takeChild(0);
  // If the index knows no children for this id, the node is left with no children once the
  // placeholder is gone.
  node->addChildren(CategoryNodes(FIndex.Children(NodeId(node))));
}

void TFrmSelectCategory::TreeChanging(QTreeWidgetItem*) { UpdateOkButton(); }

void TFrmSelectCategory::UpdateOkButton() { BtnOK->setEnabled(FIdle && Tree->currentItem() != nullptr); }

// Gives 0 when nothing is selected or when "Alle" is selected.
int TFrmSelectCategory::CategoryId() const { return NodeId(Tree->currentItem()); }

QString TFrmSelectCategory::CategoryName() const {
  const QTreeWidgetItem* node = Tree->currentItem();
  return node ? node->text(0) : QString();
}

void TFrmSelectCategory::SetCategoryId(int categoryId) {
  QTreeWidgetItem* match = nullptr;
  for (QTreeWidgetItemIterator it(Tree); *it; ++it)
    if (NodeId(*it) == categoryId && !(*it)->text(0).isEmpty()) match = *it;
  if (!match) return;
  Tree->setCurrentItem(match);
  Tree->scrollToItem(match);
}

void TFrmSelectCategory::SetControlsEnabled(bool enabled) {
  // Skips repeated calls so that each disable pushes exactly one wait cursor and each enable pops
  // exactly one.
  if (enabled == FIdle) return;
  FIdle = enabled;
  if (enabled)
    QApplication::restoreOverrideCursor();
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
  Tree->setEnabled(enabled);
  BtnCancel->setEnabled(enabled);
  BtnRefreshCategories->setEnabled(enabled);
  UpdateOkButton();
}

void TFrmSelectCategory::BtnRefreshCategoriesClick() {
  // Declining the question starts nothing.
  if (!TaskDialog::Ask(this, {TTaskKind::Confirmation, kRefreshQuestionHeadline, kRefreshQuestionText})) return;
  FRefresh.Start();
}

void SelectCategoryInto(TFrmSelectCategory& dialog, QComboBox& categoryBox) {
  dialog.SetCategoryId(categoryBox.currentData().toInt());
  // A cancelled dialog leaves the box unchanged.
  if (dialog.exec() != QDialog::Accepted) return;
  const int categoryId = dialog.CategoryId();
  int index = -1;
  // The first box item whose data equals the chosen id is selected.
  for (int i = 0; i < categoryBox.count() && index < 0; ++i)
    if (categoryBox.itemData(i).toInt() == categoryId) index = i;
  if (index < 0) {
    // A category not yet in the box is added with ".../" before its name and its id as data, so
    // choosing "Notebooks" adds ".../Notebooks".
    categoryBox.addItem(QStringLiteral(".../") + dialog.CategoryName(), categoryId);
    index = categoryBox.count() - 1;
  }
  categoryBox.setCurrentIndex(index);
}
