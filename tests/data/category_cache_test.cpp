/*
 * Tests the in-memory category table, the category box items built from it, and the binary cache
 * file. A top-level row is its own parent, and paths are built by walking parent ids up to such a
 * row. Saving writes a temporary file that is renamed onto the target. Each failed load shown here
 * leaves the table empty and fills the error text. TDMDB reports an unreadable cache at
 * construction as a German warning through its presenter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

#include "data/categories_bin.h"
#include "data/category_box.h"
#include "data/category_table.h"
#include "data/dm_database.h"
#include "database_support.h"

namespace {

// A small tree: two top-level categories, one branch four levels deep.
TCategoryTable SmallTree() {
  // Tolkien sits at level 4, below Fantasy, Belletristik and the top-level category 267.
  TCategoryTable t;
  t.Append({"267", "267", "Bücher & Zeitschriften", "N", 1});
  t.Append({"11450", "11450", "kleidung & Accessoires", "N", 1});
  t.Append({"1000", "267", "Belletristik", "N", 2});
  t.Append({"1001", "1000", "Fantasy", "N", 3});
  t.Append({"1002", "1001", "Tolkien", "Y", 4});
  return t;
}

TEST(CategoryTable, PathsWalkUpToTheTopLevel) {
  const TCategoryTable t = SmallTree();
  EXPECT_EQ(t.GetCategoryPath("267"), "Bücher & Zeitschriften");
  // The path joins the names with '/' from the top level down to the row itself, and an unknown id
  // gives an empty path.
  EXPECT_EQ(t.GetCategoryPath("1002"), "Bücher & Zeitschriften/Belletristik/Fantasy/Tolkien");
  EXPECT_EQ(t.GetCategoryPath("999"), "");
}

TEST(CategoryTable, BrokenTreesEndTheWalk) {
  TCategoryTable t;
  t.Append({"1", "2", "Eins", "N", 2});  // parent missing
  t.Append({"3", "4", "Drei", "N", 2});  // cycle 3 -> 4 -> 3
  t.Append({"4", "3", "Vier", "N", 2});
  EXPECT_EQ(t.GetCategoryPath("1"), "Eins");
  const std::string cycle = t.GetCategoryPath("3");
  // The walk round the cycle must stop. The test only requires a non-empty result shorter than 100
  // characters.
  EXPECT_FALSE(cycle.empty());
  EXPECT_LT(cycle.size(), 100u);
}

TEST(CategoryTable, FieldsAreCutToTheirWidths) {
  TCategoryTable t;
  // The id is cut to 10 characters, the name to 30 and the leaf flag to 1. For the name, "Ein sehr
  // langer Kategoriename " is exactly 30 characters, trailing space included.
  t.Append({"12345678901234", "1", "Ein sehr langer Kategoriename mit Ümläuten am Ende", "NO", 1});
  const TCategoryRow& row = t.Rows().front();
  EXPECT_EQ(row.CategoryId, "1234567890");
  EXPECT_EQ(row.Name, "Ein sehr langer Kategoriename ");
  EXPECT_EQ(row.LeafCategory, "N");
  // The cut counts characters, not bytes: "Är" is two characters but three UTF-8 bytes.
  EXPECT_EQ(CutToCharacters("Ärger", 2), "Är");
}

TEST(CategoryTable, ChildrenByParent) {
  const TCategoryTable t = SmallTree();
  const auto children = t.Children("1000");
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->Name, "Fantasy");
  EXPECT_TRUE(t.Children("1002").empty());
  // The only child of 267 is 1000, because the row 267 itself, whose parent is 267, is left out.
  EXPECT_TRUE(t.Children("267").size() == 1);  // a top-level row is not its own child
}

TEST(CategoryBox, AlleFirstThenTopLevelSortedWithoutCase) {
  const auto items = FillCbxCategories(SmallTree());
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Name, "Alle");
  EXPECT_EQ(items[0].Id, 0);
  EXPECT_EQ(items[1].Name, "Bücher & Zeitschriften");
  EXPECT_EQ(items[1].Id, 267);
  // The sort ignores case, so "kleidung" follows "Bücher" because b comes before k.
  EXPECT_EQ(items[2].Name, "kleidung & Accessoires");
  // Even an empty table yields the "Alle" item.
  EXPECT_EQ(FillCbxCategories(TCategoryTable()).size(), 1u);
}

// The first 20 rows are top-level. Each later row i has parent 100000 + i/20; for example, row 399
// (id 100399) has parent 100019, one of the top-level rows. Every row with i divisible by 3 is
// marked "N".
TCategoryTable BigTree(int rows) {
  TCategoryTable t;
  for (int i = 0; i < rows; ++i) {
    const std::string id = std::to_string(100000 + i);
    const std::string parent = i < 20 ? id : std::to_string(100000 + i / 20);
    t.Append({id, parent, "Kategorie " + std::to_string(i), i % 3 ? "Y" : "N", static_cast<int16_t>(i < 20 ? 1 : 2)});
  }
  return t;
}

TEST(CategoriesBin, RoundTripOfA20000RowTree) {
  QTemporaryDir dir;
  const std::string file = (dir.path() + "/Categories.bin").toStdString();
  const TCategoryTable written = BigTree(20000);
  SaveCategoriesBin(file, written);
  TCategoryTable read;
  std::string error;
  ASSERT_TRUE(LoadCategoriesBin(file, read, error)) << error;
  ASSERT_EQ(read.Count(), written.Count());
  // Every 997th row is compared field by field, plus one full path.
  for (size_t i = 0; i < read.Count(); i += 997) {
    EXPECT_EQ(read.Rows()[i].CategoryId, written.Rows()[i].CategoryId);
    EXPECT_EQ(read.Rows()[i].ParentId, written.Rows()[i].ParentId);
    EXPECT_EQ(read.Rows()[i].Name, written.Rows()[i].Name);
    EXPECT_EQ(read.Rows()[i].LeafCategory, written.Rows()[i].LeafCategory);
    EXPECT_EQ(read.Rows()[i].CategoryLevel, written.Rows()[i].CategoryLevel);
  }
  EXPECT_EQ(read.GetCategoryPath("100399"), written.GetCategoryPath("100399"));
  // A successful save leaves no .tmp file next to the cache.
  EXPECT_FALSE(QFile::exists(dir.path() + "/Categories.bin.tmp"));
}

TEST(CategoriesBin, DamagedFilesLeaveTheCacheEmpty) {
  QTemporaryDir dir;
  const std::string file = (dir.path() + "/Categories.bin").toStdString();
  SaveCategoriesBin(file, SmallTree());
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Writes content over the cache file, then loads it into a table pre-filled with SmallTree. The
  // table must end up empty with an error text; the load's result is returned for the caller to
  // check.
  auto attempt = [&](const std::string& content) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    TCategoryTable table = SmallTree();
    std::string error;
    const bool ok = LoadCategoriesBin(file, table, error);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_FALSE(error.empty());
    return ok;
  };
  EXPECT_FALSE(attempt(bytes.substr(0, bytes.size() / 2)));  // truncated
  std::string flipped = bytes;
  // Flips bit 0x20 of the middle byte, which keeps the size but damages the content.
  flipped[flipped.size() / 2] ^= 0x20;
  EXPECT_FALSE(attempt(flipped));  // damaged
  EXPECT_FALSE(attempt("DBISAM table of another program"));  // another format
  EXPECT_FALSE(attempt(""));
  TCategoryTable table;
  std::string error;
  // A file that does not exist and a folder under the file's name are both refused.
  EXPECT_FALSE(LoadCategoriesBin(file + ".missing", table, error));
  ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.bin"));  // a folder where the file belongs
  EXPECT_FALSE(LoadCategoriesBin((dir.path() + "/Folder.bin").toStdString(), table, error));
  EXPECT_FALSE(error.empty());
}

TEST(CategoriesBin, ASaveThatFailsLeavesNoTemporaryFileBehind) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("Categories.bin"));  // the rename cannot replace a folder
  EXPECT_THROW(SaveCategoriesBin((dir.path() + "/Categories.bin").toStdString(), SmallTree()), std::runtime_error);
  // After the failed save, the folder is the only entry left, so no temporary file remains.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Categories.bin"});
}

// A damaged cache is no longer a line on stderr alone: the user reads in German what happened
// and how to get the categories back.
TEST(CategoriesBin, ADamagedCacheAtStartIsToldInGerman) {
  TDataFolder folder;
  // A file that is not a cache is written before TDMDB is constructed; the constructor's load then
  // fails and is reported once through the presenter.
  std::ofstream(TDMDB::CategoriesFileName().toStdString(), std::ios::binary) << "DBISAM table of another program";
  TRecordingPresenter presenter;
  TDMDB dm(presenter);
  EXPECT_TRUE(dm.QryCategories.IsEmpty());
  ASSERT_EQ(presenter.Messages.size(), 1);
  EXPECT_EQ(presenter.Messages[0].Kind, TTaskKind::Warning);
  EXPECT_EQ(presenter.Messages[0].Headline, "Die gespeicherten Kategorien sind beschädigt");
  EXPECT_EQ(presenter.Messages[0].Text,
            QStringLiteral("Die Datei »%1« kann nicht gelesen werden; die Kategorieliste bleibt leer. „Aktualisieren“ im "
                           "Dialog „Kategorie auswählen“ lädt die Kategorien neu von eBay.")
                .arg(TDMDB::CategoriesFileName()));
}

}  // namespace
