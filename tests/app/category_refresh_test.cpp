// The category refresh against the sandbox over HTTP.
#include <gtest/gtest.h>

#include "categories/category_refresh.h"
#include "data/categories_bin.h"
#include "shell/kiv_ini_files.h"
#include <QDir>
#include <QFile>

#include <thread>

#include "http_stub.h"
#include "sandbox_fixture.h"

namespace {

// Refresh drives one TCategoryRefresh through the event loop. It records the enable state and the
// outcome, and how many messages were already on screen at the moment the controls came back.
struct Refresh {
  TDMDB& DM;
  bool Done = false;
  bool Enabled = true;
  size_t ShownWhenIdle = 0;  // messages on screen when the controls came back
  TRefreshOutcome Outcome = TRefreshOutcome::Failed;
  TCategoryRefresh Routine;
  explicit Refresh(TDMDB& dm)
      : DM(dm),
        Routine(dm, {[this](bool enabled) {
                       Enabled = enabled;
                       // The cast requires the fixture's presenter to be a TRecordingPresenter.
                       // The count is taken on each enable, so the last enable is the one that
                       // remains.
                       if (enabled) ShownWhenIdle = static_cast<TRecordingPresenter&>(DM.Presenter()).Shown.size();
                     },
                     nullptr, [this](TRefreshOutcome o) {
                       Outcome = o;
                       Done = true;
                     }}) {}
  // Run checks the order the routine keeps: the controls are disabled as soon as Start returns,
  // and enabled again by the time the outcome hook fires. Done is reset first so that the same
  // object can be run more than once.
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
  // The flag is already false after the refresh, because the tree was saved as part of it, not
  // left for shutdown.
  EXPECT_FALSE(dm.CategoriesUpdated);  // written already
  EXPECT_GT(dm.CategoryUpdateTime, 0);
  EXPECT_EQ(refresh.ShownWhenIdle, 0u);  // idle first, then the message
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Headline, "Aktualisierung erfolgreich");
  EXPECT_EQ(f.Presenter.Shown[0].Text, "Die Kategorien wurden erfolgreich aktualisiert.");
  EXPECT_GT(dm.FillCbxCategories().size(), 1u);
  EXPECT_EQ(f.Service.TokenRequests(), 0) << "a Trading token keeps GetCategories";
  EXPECT_TRUE(dm.CategoryTreeVersion.isEmpty());

  // A top-level category's path is its name; a deeper one joins the names with "/".
  for (const TCategoryRow& row : dm.QryCategories.Rows()) {
    const QString path = dm.GetCategoryPath(QString::fromStdString(row.CategoryId));
    EXPECT_EQ(path.count('/') + 1, row.CategoryLevel) << row.CategoryId;
    EXPECT_TRUE(path.endsWith(QString::fromStdString(row.Name)));
  }

  f.Presenter.Shown.clear();
  const platform::TDateTime updateTime = dm.CategoryUpdateTime;
  // The flag is cleared so the check below shows that the second run, finding nothing new, does
  // not set it.
  dm.CategoriesUpdated = false;
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::NotNeeded);
  EXPECT_EQ(refresh.ShownWhenIdle, 0u);
  EXPECT_EQ(f.Presenter.Shown.at(0).Headline, "Aktualisierung nicht notwendig");
  EXPECT_EQ(f.Presenter.Shown.at(0).Text, "Die Kategorien sind bereits auf dem aktuellen Stand.");
  EXPECT_EQ(dm.CategoryUpdateTime, updateTime);
  EXPECT_FALSE(dm.CategoriesUpdated);  // only the first call was made
}

// Clearing the cache stands for a missing or unreadable Categories.bin. The stored update time
// would say the tree is current, yet an empty table still forces the whole tree to be fetched.
TEST(CategoryRefresh, AnEmptyCacheTakesTheWholeTreeWhateverTimeIsStored) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  dm.QryCategories.Clear();  // as after a start without Categories.bin, or with a damaged one
  dm.CategoriesUpdated = false;
  f.Presenter.Shown.clear();
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  EXPECT_EQ(dm.QryCategories.Count(), 200u);
  EXPECT_FALSE(dm.CategoriesUpdated);
  EXPECT_EQ(f.Presenter.Shown.at(0).Headline, "Aktualisierung erfolgreich");
}

TEST(CategoryRefresh, ATimeStoredToTheSecondIsTheSameAsEbaysWithMilliseconds) {
  sandbox::ServiceOptions options = TSandboxFixture::Small();
  // eBay's time carries 870 ms, while the settings keep only whole seconds. After a restart, the
  // comparison must still find the two times equal and report NotNeeded.
  options.CategoryUpdateTime = sandbox::MakeUtc(2024, 3, 5, 17, 4, 9, 870);
  TSandboxFixture f(options);
  Refresh refresh(*f.DM);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  // The old data module is destroyed before the new one is built, so whatever it writes on the way
  // out is on disk when the next one loads.
  f.DM.reset();  // exit and start again: the time comes back from the settings, to the second
  f.DM = std::make_unique<TDMDB>(f.Presenter);
  f.DM->LoadCategoryUpdateTime();
  ASSERT_EQ(f.DM->QryCategories.Count(), 200u);
  f.Presenter.Shown.clear();
  Refresh again(*f.DM);
  EXPECT_EQ(again.Run(), TRefreshOutcome::NotNeeded);
  EXPECT_FALSE(f.DM->CategoriesUpdated);
}

TEST(CategoryRefresh, AFailingSecondCallKeepsTheCacheAndTakesTheTime) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  dm.QryCategories.Append({"1", "1", "Alt", "Y", 1});
  sandbox::FaultSettings faults;
  // The summary call succeeds and the full-tree call fails with 500. Retries are set to 1 so that
  // the single failure is not hidden by a second attempt.
  faults.FailEvery = 2;  // the second request of the refresh
  faults.FailStatus = 500;
  f.Service.SetFaults(faults);
  dm.eBayTrading.HTTP()->SetRetries(1);
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  // Because the tree was not received, the cache keeps its one old row and the stored update time
  // stays at 0.
  EXPECT_EQ(dm.CategoryUpdateTime, 0);  // eBay's new time belongs to the tree that did not come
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
  // A token the sandbox does not know is refused with eBay error 931, which ends the refresh with
  // Failed.
  dm.eBaySession.SetToken("not the sandbox token");
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  EXPECT_EQ(dm.CategoryUpdateTime, 0);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_TRUE(f.Presenter.Shown[0].Headline.startsWith("Fehlercode 931 - EBAY Error : ")) << f.Presenter.Shown[0].Headline.toStdString();
}

TEST(CategoryRefresh, TheTreeAndThenItsTimeAreSavedWhenTheRefreshEnds) {
  TSandboxFixture f(TSandboxFixture::Small());
  const QString file = TDMDB::CategoriesFileName();
  // Destroying a data module that never refreshed must not create Categories.bin.
  f.DM.reset();  // nothing refreshed: nothing written
  EXPECT_FALSE(QFile::exists(file));
  f.DM = std::make_unique<TDMDB>(f.Presenter);
  Refresh refresh(*f.DM);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  // Before the window closes: a process killed now keeps both.
  ASSERT_TRUE(QFile::exists(file));
  TCategoryTable onDisk;
  std::string error;
  ASSERT_TRUE(LoadCategoriesBin(file.toStdString(), onDisk, error)) << error;
  EXPECT_EQ(onDisk.Count(), 200u);
  EXPECT_TRUE(TkivIniFile(IniFileName()).ValueExists("FrmMain", "CategoryUpdateTime"));
  const platform::TDateTime time = f.DM->CategoryUpdateTime;
  f.DM = std::make_unique<TDMDB>(f.Presenter);  // the next start
  f.DM->LoadCategoryUpdateTime();
  EXPECT_EQ(f.DM->QryCategories.Count(), 200u);
  // TDateTime counts in days, so 1.0 / 86400 is a tolerance of one second, matching the
  // second-precision of the stored time.
  EXPECT_NEAR(f.DM->CategoryUpdateTime, time, 1.0 / 86400);  // stored to the second
}

// Categories.bin cannot be replaced (a folder stands in its place, as good as a full disk): the
// user is told in German, and the settings keep the old time, so that the next start's refresh
// fetches the tree again instead of finding it "nicht notwendig".
TEST(CategoryRefresh, ATreeThatCannotBeWrittenIsToldAndItsTimeIsNotStored) {
  TSandboxFixture f(TSandboxFixture::Small());
  // A directory placed at the file's path makes the write fail. The outcome is still Updated, but
  // one error replaces the success message.
  ASSERT_TRUE(QDir().mkpath(TDMDB::CategoriesFileName() + "/belegt"));
  Refresh refresh(*f.DM);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  const TTaskMessage& shown = f.Presenter.Shown[0];
  EXPECT_EQ(shown.Kind, TTaskKind::Error);
  EXPECT_EQ(shown.Headline, "Die Kategorien konnten nicht gespeichert werden");
  EXPECT_EQ(shown.Text, QStringLiteral("Die Datei »%1« kann nicht geschrieben werden. An dieser Stelle liegt ein Ordner.\n\n"
                                       "Die aktualisierten Kategorien gelten nur bis zum Programmende; die nächste "
                                       "Aktualisierung lädt sie erneut.")
                            .arg(TDMDB::CategoriesFileName()));
  // Because the time is not stored, the next start compares against the old time and fetches the
  // tree again.
  EXPECT_FALSE(TkivIniFile(IniFileName()).ValueExists("FrmMain", "CategoryUpdateTime"));
  EXPECT_EQ(f.DM->QryCategories.Count(), 200u);  // this run goes on with the new tree
  EXPECT_TRUE(QDir(TDMDB::CategoriesFileName() + "/belegt").exists());
}

// Without a Trading token the tree comes from the Taxonomy API with the application keys.
TEST(CategoryRefresh, WithoutATradingTokenTheTaxonomyApiServesTheTree) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetToken("");
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Headline, "Aktualisierung erfolgreich");
  // Without a Trading token, exactly one application token is requested, and the Taxonomy API is
  // used with it.
  EXPECT_EQ(f.Service.TokenRequests(), 1);
  ASSERT_EQ(dm.QryCategories.Count(), 200u);
  for (const TCategoryRow& row : dm.QryCategories.Rows()) {
    const QString path = dm.GetCategoryPath(QString::fromStdString(row.CategoryId));
    EXPECT_EQ(path.count('/') + 1, row.CategoryLevel) << row.CategoryId;
    EXPECT_TRUE(path.endsWith(QString::fromStdString(row.Name)));
  }
  // The witness: the sandbox's own tree, category by category.
  const auto& expected = f.Service.Data().Categories().Categories();
  ASSERT_EQ(expected.size(), 200u);
  for (const sandbox::Category& c : expected) {
    const QString id = QString::number(c.CategoryId);
    EXPECT_TRUE(dm.GetCategoryPath(id).endsWith(QString::fromStdString(c.Name))) << c.CategoryId;
  }
  EXPECT_EQ(dm.CategoryTreeVersion, QString::number(f.Service.Data().Categories().Version()));
  // Only GetCategories sets an update time. The Taxonomy path keeps the tree version in
  // CategoryTreeVersion instead, and stores it in the ini file.
  EXPECT_EQ(dm.CategoryUpdateTime, 0);
  EXPECT_FALSE(dm.CategoriesUpdated) << "written at once";
  TCategoryTable saved;
  std::string error;
  ASSERT_TRUE(LoadCategoriesBin(TDMDB::CategoriesFileName().toStdString(), saved, error)) << error;
  EXPECT_EQ(saved.Count(), 200u);
  EXPECT_EQ(TkivIniFile(IniFileName()).ReadString("FrmMain", "CategoryTreeVersion", ""), dm.CategoryTreeVersion);

  // The next start reads the version back; the same version needs nothing.
  f.DM.reset();
  f.DM = std::make_unique<TDMDB>(f.Presenter);
  f.DM->LoadCategoryUpdateTime();
  f.DM->eBaySession.SetToken("");
  f.Presenter.Shown.clear();
  Refresh again(*f.DM);
  ASSERT_EQ(again.Run(), TRefreshOutcome::NotNeeded);
  EXPECT_EQ(f.Presenter.Shown.at(0).Headline, "Aktualisierung nicht notwendig");

  // An empty cache takes the tree whatever version is stored.
  f.DM->QryCategories.Clear();
  ASSERT_EQ(again.Run(), TRefreshOutcome::Updated);
  EXPECT_EQ(f.DM->QryCategories.Count(), 200u);

  // A Trading token configured again: GetCategories, which fetches this tree anew.
  f.DM->eBaySession.SetToken(f.Service.Options().Credentials.Token);
  f.Presenter.Shown.clear();
  ASSERT_EQ(again.Run(), TRefreshOutcome::Updated);
  EXPECT_GT(f.DM->CategoryUpdateTime, 0);
  EXPECT_TRUE(f.DM->CategoryTreeVersion.isEmpty()) << "a later Taxonomy refresh fetches the tree again";
}

TEST(CategoryRefresh, AFailingTaxonomyCallKeepsTheTreeAndItsVersion) {
  TSandboxFixture f(TSandboxFixture::Small());
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetToken("");
  dm.QryCategories.Append({"1", "1", "Alt", "Y", 1});
  dm.CategoryTreeVersion = "alt";
  dm.CategoryUpdateTime = 1000.5;
  sandbox::FaultSettings faults;
  // The third request fails: token, then tree id, then the tree. Every earlier value set above
  // must survive unchanged, and nothing may be written to disk or to the ini file.
  faults.FailEvery = 3;  // token, tree id, then the tree
  faults.FailStatus = 500;
  f.Service.SetFaults(faults);
  dm.eBayTaxonomy.HTTP()->SetRetries(1);
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  ASSERT_EQ(dm.QryCategories.Count(), 1u);
  EXPECT_EQ(dm.QryCategories.Rows()[0].Name, "Alt");
  EXPECT_EQ(dm.CategoryTreeVersion, "alt");
  EXPECT_EQ(dm.CategoryUpdateTime, 1000.5);
  EXPECT_FALSE(dm.CategoriesUpdated);
  EXPECT_FALSE(QFile::exists(TDMDB::CategoriesFileName()));
  EXPECT_FALSE(TkivIniFile(IniFileName()).ValueExists("FrmMain", "CategoryTreeVersion"));
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_EQ(f.Presenter.Shown[0].Kind, TTaskKind::Error);
  EXPECT_TRUE(f.Presenter.Shown[0].Text.startsWith("Fehlercode 500")) << f.Presenter.Shown[0].Text.toStdString();
  EXPECT_TRUE(f.Presenter.Shown[0].Text.endsWith("Funktion: getCategoryTree")) << f.Presenter.Shown[0].Text.toStdString();
}

TEST(CategoryRefresh, TaxonomyKeysEbayRefusesAreToldAndChangeNothing) {
  // The wrong certificate id makes the token request fail. The user sees the German text saying
  // the keys were refused, and the empty cache stays empty.
  TSandboxFixture f(TSandboxFixture::Small(10, 20));
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetToken("");
  dm.eBaySession.SetCertID("nicht der Schlüssel");
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Failed);
  EXPECT_TRUE(dm.QryCategories.IsEmpty());
  ASSERT_EQ(f.Presenter.Shown.size(), 1u);
  EXPECT_TRUE(f.Presenter.Shown[0].Text.contains("Anwendungs- oder Zertifikatsschlüssel wurden von eBay abgelehnt"))
      << f.Presenter.Shown[0].Text.toStdString();
}

TEST(CategoryRefresh, TheTaxonomyApiOfTheSandboxWantsTheApplicationToken) {
  TSandboxFixture f(TSandboxFixture::Small(10, 20));
  // A bare client sends no Authorization header. Both Taxonomy endpoints must answer 401 with
  // errorId 1001, which confirms that the sandbox demands the application token.
  httplib::Client client(f.Service.BaseUrl());
  for (const char* path : {"/commerce/taxonomy/v1/get_default_category_tree_id?marketplace_id=EBAY_DE",
                           "/commerce/taxonomy/v1/category_tree/77"}) {
    const auto refused = client.Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 401) << path;
    EXPECT_NE(refused->body.find(R"("errorId":1001)"), std::string::npos) << refused->body;
  }
}

}  // namespace

namespace {

// A Trading server with fixed answers: a summary with a newer tree, then the tree itself.
class TCannedTrading {
 public:
  explicit TCannedTrading(std::string tree) : FTree(std::move(tree)) {
    FStub.Server().set_keep_alive_max_count(1);  // so that stop() need not wait for an idle client
    FStub.Post("/ws/api.dll", [this](const httplib::Request& req, httplib::Response& res) {
      // Only the request for the full tree contains ReturnAll. Any other request receives the
      // summary, whose update time of 2030 is newer than anything stored, so the refresh always
      // goes on to ask for the tree.
      const bool full = req.body.find("ReturnAll") != std::string::npos;
      res.set_content(full ? FTree
                           : "<GetCategoriesResponse xmlns=\"urn:ebay:apis:eBLBaseComponents\"><Ack>Success</Ack>"
                             "<UpdateTime>2030-01-01T00:00:00.000Z</UpdateTime><CategoryCount>0</CategoryCount>"
                             "</GetCategoriesResponse>",
                      "text/xml");
    });
    FStub.Start();
  }
  std::string Url() const { return FStub.Url("/ws/api.dll"); }

 private:
  std::string FTree;
  THttpStub FStub;
};

// TreeAnswer lets the stated CategoryCount differ from the number of Category elements, so the
// tests can check which of the two the reader trusts.
std::string TreeAnswer(int count, const std::string& categories) {
  return "<GetCategoriesResponse xmlns=\"urn:ebay:apis:eBLBaseComponents\"><Ack>Success</Ack><CategoryArray>" +
         categories + "</CategoryArray><CategoryCount>" + std::to_string(count) +
         "</CategoryCount><UpdateTime>2030-01-01T00:00:00.000Z</UpdateTime></GetCategoriesResponse>";
}

// A tree with no categories still counts as Updated. It replaces the one old row with an empty
// table and leaves the flag false.
TEST(CategoryRefresh, AnAnswerWithoutCategoriesEmptiesTheCacheAndIsNotSaved) {
  TSandboxFixture f(TSandboxFixture::Small(10, 20));
  TCannedTrading trading(TreeAnswer(0, ""));
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetTradingUrl(trading.Url());
  dm.QryCategories.Append({"1", "1", "Alt", "Y", 1});
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  EXPECT_TRUE(dm.QryCategories.IsEmpty());
  EXPECT_FALSE(dm.CategoriesUpdated);
}

TEST(CategoryRefresh, ACountBeyondTheEntriesIsNotReadPastTheLastOne) {
  TSandboxFixture f(TSandboxFixture::Small(10, 20));
  // The answer claims 5 categories but holds only 2. Exactly those two must be read, and the
  // first, which has no LeafCategory element, must come out as "N".
  TCannedTrading trading(TreeAnswer(
      5, "<Category><CategoryID>7</CategoryID><CategoryLevel>1</CategoryLevel><CategoryName>Sieben</CategoryName>"
         "<CategoryParentID>7</CategoryParentID></Category>"
         "<Category><CategoryID>8</CategoryID><CategoryLevel>2</CategoryLevel><CategoryName>Acht</CategoryName>"
         "<CategoryParentID>7</CategoryParentID><LeafCategory>true</LeafCategory></Category>"));
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetTradingUrl(trading.Url());
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  ASSERT_EQ(dm.QryCategories.Count(), 2u);
  EXPECT_EQ(dm.QryCategories.Rows()[0].LeafCategory, "N");
  EXPECT_EQ(dm.QryCategories.Rows()[1].LeafCategory, "Y");
  EXPECT_EQ(dm.GetCategoryPath("8"), "Sieben/Acht");
  EXPECT_FALSE(dm.CategoriesUpdated);  // written
}

// A parent id element that is there but empty or nil is read as an empty parent id, as the other
// fields are; the refresh ends normally.
struct TParentCase {
  // This is also used as the suffix of each instantiated test's name.
  const char* name;
  // This fragment is inserted where category 7's parent element would be; it may be an empty
  // string, meaning no element at all.
  const char* parent;
};

class CategoryRefreshParent : public ::testing::TestWithParam<TParentCase> {};

TEST_P(CategoryRefreshParent, IsReadAsEmpty) {
  TSandboxFixture f(TSandboxFixture::Small(10, 20));
  TCannedTrading trading(TreeAnswer(
      2, std::string("<Category><CategoryID>7</CategoryID><CategoryLevel>1</CategoryLevel><CategoryName>Sieben</CategoryName>") +
             GetParam().parent +
             "</Category><Category><CategoryID>8</CategoryID><CategoryLevel>2</CategoryLevel><CategoryName>Acht"
             "</CategoryName><CategoryParentID>7</CategoryParentID><LeafCategory>true</LeafCategory></Category>"));
  TDMDB& dm = *f.DM;
  dm.eBaySession.SetTradingUrl(trading.Url());
  Refresh refresh(dm);
  ASSERT_EQ(refresh.Run(), TRefreshOutcome::Updated);
  ASSERT_EQ(dm.QryCategories.Count(), 2u);
  EXPECT_EQ(dm.QryCategories.Rows()[0].ParentId, "");
  EXPECT_EQ(dm.QryCategories.Rows()[1].ParentId, "7");
  // The routine must no longer be running once its outcome has been delivered, whichever parent
  // form was read.
  EXPECT_FALSE(refresh.Routine.IsRunning());
}

// Four forms of a missing parent: an empty element, a self-closing element, an xsi:nil element,
// and no element. Each must yield an empty parent id for category 7, while category 8 keeps its
// parent "7".
INSTANTIATE_TEST_SUITE_P(
    Table, CategoryRefreshParent,
    ::testing::Values(TParentCase{"EmptyElement", "<CategoryParentID></CategoryParentID>"},
                      TParentCase{"SelfClosingElement", "<CategoryParentID/>"},
                      TParentCase{"NilElement", "<CategoryParentID xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                                "xsi:nil=\"true\"/>"},
                      TParentCase{"NoElement", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
