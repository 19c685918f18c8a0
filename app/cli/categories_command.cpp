/*
 * Runs the categories subcommand: refresh starts an asynchronous TCategoryRefresh and waits on the
 * completion queue until its finish callback fires, list prints each category box item as id and
 * name separated by a tab, and path prints the category path for the given id. Each path returns
 * one of the CLI exit codes.
 */
#include "categories_command.h"

#include <chrono>
#include <cstdio>

#include "categories/category_refresh.h"
#include "cli_presenter.h"
#include "cli_exit_codes.h"
#include "data/dm_database.h"
#include "ebaykit/xeno_completion_queue.h"

namespace {

int Refresh(TDMDB& dm) {
  dm.LoadCategoryUpdateTime();
  bool done = false;
  TRefreshOutcome outcome = TRefreshOutcome::Failed;
  TCategoryRefresh refresh(dm, {nullptr, nullptr, [&](TRefreshOutcome o) {
                                  outcome = o;
                                  done = true;
                                }});
  refresh.Start();
  while (!done) XenoWaitForCompletions(std::chrono::milliseconds(100));
  if (outcome == TRefreshOutcome::Failed) return kExitEbayError;  // the message was shown already
  if (dm.CategoriesUpdated) {
    // The refresh could not write the tree (its message was shown); no second try at the end.
    dm.CategoriesUpdated = false;
    return kExitFailure;
  }
  return kExitOk;
}

int List(const TDMDB& dm) {
  for (const TCategoryBoxItem& item : dm.FillCbxCategories())
    std::printf("%d\t%s\n", item.Id, qPrintable(item.Name));
  return kExitOk;
}

}  // namespace

int RunCategoriesCommand(const QStringList& args) {
  const QString sub = args.value(0);
  // refresh and list take no further argument, path exactly one; for example "categories path"
  // alone or "categories list x" gives the usage exit code 64.
  const bool valid = (sub == QLatin1String("refresh") && args.size() == 1) ||
                     (sub == QLatin1String("list") && args.size() == 1) ||
                     (sub == QLatin1String("path") && args.size() == 2);
  if (!valid) {
    std::fprintf(stderr, "usage: virelo-cli categories refresh | list | path ID\n");
    return kExitUsage;
  }
  // Information goes to standard output and problems to standard error; questions are answered no.
  TCliPresenter presenter(stdout, stderr, false);
  TDMDB dm(presenter);
  if (sub == QLatin1String("refresh")) return Refresh(dm);
  if (sub == QLatin1String("list")) return List(dm);
  std::printf("%s\n", qPrintable(dm.GetCategoryPath(args.at(1))));
  return kExitOk;
}
