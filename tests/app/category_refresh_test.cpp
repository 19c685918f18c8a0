// The category refresh against the sandbox over HTTP.
#include <gtest/gtest.h>

#include "categories/category_refresh.h"
#include "data/categories_bin.h"
#include "sandbox_fixture.h"

namespace {

struct Refresh {
  TDMDB& DM;
  bool Done = false;
  bool Enabled = true;
  TRefreshOutcome Outcome = TRefreshOutcome::Failed;
  TCategoryRefresh Routine;
  explicit Refresh(TDMDB& dm)
      : DM(dm),
        Routine(dm, {[this](bool enabled) { Enabled = enabled; }, nullptr, [this](TRefreshOutcome o) {
                       Outcome = o;
                       Done = true;
                     }}) {}
  TRefreshOutcome Run() {
    Done = false;
    Routine.Start();
    EXPECT_FALSE(Enabled);
    TSandboxFixture::PumpUntil([this] { return Done; });
    EXPECT_TRUE(Enabled);
    return Outcome;
  }
};

TEST(CategoryRefresh, FirstRefreshFetchesTheTreeThenNothingIsNeeded) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  EXPECT_EQ(dm.QryCategories.Count(), 200u);
  EXPECT_TRUE(dm.CategoriesUpdated);
  EXPECT_GT(dm.CategoryUpdateTime, 0);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Headline, "Aktualisierung erfolgreich");
  EXPECT_EQ(f.Presenter.Shown[0].Text, "Die Kategorien wurden erfolgreich aktualisiert.");
  EXPECT_GT(dm.FillCbxCategories().size(), 1u);

  // A top-level category's path is its name; a deeper one joins the names with "/".
  for (const TCategoryRow& row : dm.QryCategories.Rows()) {
    const QString path = dm.GetCategoryPath(QString::fromStdString(row.CategoryId));
    EXPECT_EQ(path.count('/') + 1, row.CategoryLevel) << row.CategoryId;
    EXPECT_TRUE(path.endsWith(QString::fromStdString(row.Name)));
  }

  f.Presenter.Shown.clear();
  const platform::TDateTime updateTime = dm.CategoryUpdateTime;
  dm.CategoriesUpdated = false;
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::NotNeeded);
  EXPECT_EQ(f.Presenter.Shown.at(0).Headline, "Aktualisierung nicht notwendig");
  EXPECT_EQ(f.Presenter.Shown.at(0).Text, "Die Kategorien sind bereits auf dem aktuellen Stand.");
  EXPECT_EQ(dm.CategoryUpdateTime, updateTime);
  EXPECT_FALSE(dm.CategoriesUpdated);  // only the first call was made
}

TEST(CategoryRefresh, AFailingSecondCallKeepsTheCacheAndTakesTheTime) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  dm.QryCategories.Append({"1", "1", "Alt", "Y", 1});
  sandbox::FaultSettings faults;
  faults.FailEvery = 2;  // the second request of the refresh
  faults.FailStatus = 500;
  f.Service.SetFaults(faults);
  dm.eBayTrading.HTTP()->SetRetries(1);
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  EXPECT_GT(dm.CategoryUpdateTime, 0);  // taken over from the first answer
  EXPECT_EQ(dm.QryCategories.Count(), 1u);
  EXPECT_FALSE(dm.CategoriesUpdated);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Kind, TTaskKind::Error);
  EXPECT_EQ(f.Presenter.Shown[0].Headline,
            "Fehlercode 500 - HTTP Error : HTTP Response Code\n\nFunktion: GetCategories");
}

TEST(CategoryRefresh, AnEbayErrorEndsTheRefresh) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetToken("not the sandbox token");
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  EXPECT_EQ(dm.CategoryUpdateTime, 0);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_TRUE(f.Presenter.Shown[0].Headline.startsWith("Fehlercode 931 - EBAY Error : ")) << f.Presenter.Shown[0].Headline.toStdString();
}

TEST(CategoryRefresh, TheCacheIsSavedAtExitOnlyAfterARefresh) {
  TSandboxFixture f(TSandboxFixture::Small());
  const QString file = TDMDB::CategoriesFileName();
  f.DM.reset();  // nothing refreshed: nothing written
  EXPECT_FALSE(QFile::exists(file));
  f.DM = std::make_unique<TDMDB>(f.Presenter);
  Refresh refresh(*f.DM);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  f.DM->SaveCategoryUpdateTime();
  const platform::TDateTime time = f.DM->CategoryUpdateTime;
  f.DM.reset();
  ASSERT_TRUE(QFile::exists(file));
  f.DM = std::make_unique<TDMDB>(f.Presenter);  // the next start
  f.DM->LoadCategoryUpdateTime();
  EXPECT_EQ(f.DM->QryCategories.Count(), 200u);
  EXPECT_NEAR(f.DM->CategoryUpdateTime, time, 1.0 / 86400);  // stored to the second
}

}  // namespace
