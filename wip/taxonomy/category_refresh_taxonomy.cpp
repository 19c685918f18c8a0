
// Without a Trading token the tree comes from the Taxonomy API with the application keys.
TEST(CategoryRefresh, WithoutATradingTokenTheTaxonomyApiServesTheTree) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  // An empty Trading token makes the refresh take the tree from the Taxonomy API with the
  // application keys.
  dm.eBaySession.SetToken("");
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Headline, "Aktualisierung erfolgreich");
  EXPECT_EQ(dm.QryCategories.Count(), 200u);
  for (const TCategoryRow& row : dm.QryCategories.Rows()) {
    const QString path = dm.GetCategoryPath(QString::fromStdString(row.CategoryId));
    // Each category's path has one slash fewer than its level; e.g. a level-3 category has a path
    // of the form "A/B/C".
    EXPECT_EQ(path.count('/') + 1, row.CategoryLevel) << row.CategoryId;
  }
  // The whole refresh fetches the application token exactly once.
  EXPECT_EQ(f.Service.TokenRequests(), 1);
  TCategoryTable saved;
  std::string error;
  ASSERT_TRUE(LoadCategoriesBin(TDMDB::CategoriesFileName().toStdString(), saved, error)) << error;
  EXPECT_EQ(saved.Count(), 200u) << "the tree is on disk with its version";

  f.Presenter.Shown.clear();
  // A second run with the same stored tree version updates nothing.
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::NotNeeded) << "the same categoryTreeVersion";
  EXPECT_EQ(f.Presenter.Shown.at(0).Headline, "Aktualisierung nicht notwendig");

  // An emptied category cache forces an update even though the stored version is unchanged.
  dm.QryCategories.Clear();
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated) << "an empty cache takes the tree whatever version is stored";
}

TEST(CategoryRefresh, TheTaxonomyApiWantsTheApplicationToken) {
  TSandboxFixture f(TSandboxFixture::Small(100, 20));
  httplib::Client client(f.Service.BaseUrl());
  // Sent without an Authorization header, the request is refused with 401 and error id 1001.
  const auto refused = client.Get("/commerce/taxonomy/v1/get_default_category_tree_id?marketplace_id=EBAY_DE");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  EXPECT_NE(refused->body.find(R"("errorId":1001)"), std::string::npos) << refused->body;
}
