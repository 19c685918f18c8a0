// The result grid over a whole search against the sandbox: detached while the pages arrive,
// attached again when the search ends.
#include <gtest/gtest.h>

#include <QLocale>

#include "../../app/sandbox_fixture.h"
#include "sandbox_everything.h"
#include "app/core/search_run.h"
#include "widgets/grid/grid_model.h"
#include "app/main/result_grid.h"
#include "search/countries.h"

namespace {

TEST(ResultGridSandbox, ShowsTheListingsOfASearchOnceItEnds) {
  TSandboxFixture f(TSandboxFixture::Small(450));
  TResultGrid grid(f.DM->QryResults);
  int attachedWhileBusy = 0;
  TSearchMask mask;
  SearchEverything(mask);
  mask.CountryText = CountryLabel(0);
  TSearchRun run(*f.DM,
                 {[&] { return mask; }, nullptr, nullptr,
                  [&](bool idle) {
                    if (idle) {
                      grid.Attach();
                      grid.TimerUpdateCountDown->start();
                    } else {
                      grid.TimerUpdateCountDown->stop();
                      grid.Detach();
                    }
                  },
                  nullptr, nullptr, nullptr,
                  [&](int, const QString&) { attachedWhileBusy += grid.IsAttached() ? 1 : 0; }, nullptr, nullptr, nullptr},
                 QLocale(QLocale::German, QLocale::Germany));
  f.DM->eBayFinding.HTTP()->SetRetries(1);
  run.Api = TSearchApi::Finding;
  run.ActSearchExecute();
  TSandboxFixture::PumpUntil([&] { return !run.IsRunning(); });

  EXPECT_EQ(attachedWhileBusy, 0);
  ASSERT_GT(f.DM->QryResults.Count(), 300u);
  EXPECT_TRUE(grid.IsAttached());
  EXPECT_TRUE(grid.TimerUpdateCountDown->isActive());
  EXPECT_EQ(grid.Model()->VisibleRows().size(), f.DM->QryResults.Count());
  // Sorted by the remaining time: the end times never go back.
  const int endTime = grid.ColumnIndex(QStringLiteral("ViewEndTime"));
  double previous = -1e9;
  for (int row : grid.Model()->VisibleRows()) {
    const double end = grid.Model()->Raw(row, endTime).toDouble();
    EXPECT_LE(previous, end);
    previous = end;
  }
  EXPECT_EQ(grid.FooterText(grid.ColumnIndex(QStringLiteral("ViewNr"))),
            QStringLiteral("%1").arg(QLocale().toString(static_cast<qlonglong>(f.DM->QryResults.Count()))));
}

}  // namespace
