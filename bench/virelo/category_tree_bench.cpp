// The category dialog's tree over a cache of 35,000 categories: building it and expanding nodes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "categories/ui/frm_select_category.h"
#include "sandbox/category_generator.h"
#include "shell/project_globals.h"

namespace {

// Show drops every message and Ask answers false to every question, so the setup runs without a
// person at the screen.
class TNoMessages : public TTaskPresenter {
 public:
  void Show(const TTaskMessage&) override {}
  bool Ask(const TTaskMessage&) override { return false; }
};

// A dialog over a generated marketplace tree of 35,000 categories.
struct TTreeSetup {
  // Members are destroyed in reverse order, so Dialog goes before DM, DM before Presenter, and the
  // temporary folder with the ini file is removed last.
  QTemporaryDir Folder;
  TNoMessages Presenter;
  std::unique_ptr<TDMDB> DM;
  std::unique_ptr<TFrmSelectCategory> Dialog;

  TTreeSetup() {
    // QApplication needs argc and argv to stay valid for its whole life, hence the statics; the
    // application is made once and reused by every later setup.
    static int argc = 1;
    static char name[] = "virelo-bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
      // The platform has to be chosen before QApplication is constructed; setting it afterwards
      // would change nothing.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      new QApplication(argc, argv);
    }
    SetIniFileName(Folder.path() + "/Virelo.ini");
    DM = std::make_unique<TDMDB>(Presenter);
    sandbox::CategoryTreeOptions options;
    options.Count = 35000;
    const sandbox::CategoryTree tree = sandbox::GenerateCategoryTree(options);
    // Each generated category is copied into the cache with its ids turned into strings and its
    // leaf flag into "Y" or "N".
    for (const sandbox::Category& c : tree.Categories())
      DM->QryCategories.Append({std::to_string(c.CategoryId), std::to_string(c.ParentId), c.Name,
                                c.Leaf ? "Y" : "N", static_cast<int16_t>(c.Level)});
    // The dialog is made only after the cache holds all 35,000 categories.
    Dialog = std::make_unique<TFrmSelectCategory>(*DM);
  }
  // Looks up the tree widget by its object name.
  QTreeWidget& Tree() { return *Dialog->findChild<QTreeWidget*>("Tree"); }
};

void BM_CategoryTreeBuild35k(benchmark::State& state) {
  TTreeSetup setup;
  for (auto _ : state) {
    setup.Dialog->BuildTree();
    benchmark::DoNotOptimize(setup.Tree().topLevelItem(0)->childCount());
  }
}
BENCHMARK(BM_CategoryTreeBuild35k)->Unit(benchmark::kMillisecond);

// Expands 100 nodes of a fresh tree: top-level categories first, then their children, breadth
// first, so each expansion builds its children.
void BM_CategoryTreeExpand35k(benchmark::State& state) {
  TTreeSetup setup;
  int64_t built = 0;
  for (auto _ : state) {
    // Rebuilding the tree and seeding the queue with the children of the first top-level item stay
    // outside the timed part.
    state.PauseTiming();
    setup.Dialog->BuildTree();
    QList<QTreeWidgetItem*> queue;
    QTreeWidgetItem* root = setup.Tree().topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) queue.append(root->child(i));
    state.ResumeTiming();
    int expanded = 0;
    // The queue grows while it is read, which gives the breadth-first order; the walk stops after
    // 100 expansions or when the queue runs out.
    for (qsizetype next = 0; next < queue.size() && expanded < 100; ++next) {
      QTreeWidgetItem* node = queue[next];
      if (node->childCount() == 0) continue;  // a leaf
      node->setExpanded(true);
      ++expanded;
      built += node->childCount();
      for (int i = 0; i < node->childCount(); ++i) queue.append(node->child(i));
    }
    if (expanded < 100) state.SkipWithError("fewer than 100 nodes to expand");
  }
  // kAvgIterations divides the total by the number of rounds, so 4,500 children over 3 rounds
  // reads as 1,500.
  state.counters["children"] = benchmark::Counter(static_cast<double>(built), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CategoryTreeExpand35k)->Unit(benchmark::kMillisecond);

}  // namespace
