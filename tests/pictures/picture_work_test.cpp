// The work list taken from the result table and a batch written back into it.
#include <gtest/gtest.h>

#include "data/result_table.h"
#include "pictures/picture_work.h"

namespace {

// Builds a row with only the fields the picture work uses. The picture defaults to empty, so a row
// needs a download unless bytes are passed in.
TResultRow Row(const std::string& nr, std::optional<std::string> url, std::optional<std::string> picture = std::nullopt) {
  TResultRow row;
  row.Nr = nr;
  row.GalleryUrl = std::move(url);
  row.Picture = std::move(picture);
  return row;
}

// Reduces a work list to its item numbers, so its order can be compared in one expectation.
std::vector<std::string> Nrs(const TPictureWorkList& work) {
  std::vector<std::string> nrs;
  for (const TPictureWork& w : work) nrs.push_back(w.Nr);
  return nrs;
}

// Rows go in as 30, 10, 20, 25, 40, and only 10 and 30 come out, sorted by Nr rather than by
// insert order. 20 has no address, 25 has an empty one, and 40 already has its picture.
TEST(PictureWork, TakesRowsWithAnAddressAndNoPictureInNrOrder) {
  TResultTable table;
  table.Insert(Row("30", "http://bilder/30.png"));
  table.Insert(Row("10", "http://bilder/10.png"));
  table.Insert(Row("20", std::nullopt));                          // no address
  table.Insert(Row("25", ""));                                    // empty address
  table.Insert(Row("40", "http://bilder/40.png", "\x89PNG"));     // has its picture
  const TPictureWorkList work = CopyGalleryURLs(table);
  EXPECT_EQ(Nrs(work), (std::vector<std::string>{"10", "30"}));
  EXPECT_EQ(work[0].GalleryUrl, "http://bilder/10.png");
  EXPECT_FALSE(work[0].Picture);
}

TEST(PictureWork, TableWithAllPicturesGivesNoWork) {
  TResultTable table;
  table.Insert(Row("1", "http://bilder/1.png", "a"));
  table.Insert(Row("2", std::nullopt));
  EXPECT_TRUE(CopyGalleryURLs(table).empty());
}

// The batch mixes fetched pictures, one that was not fetched (2) and a row no longer in the table
// (9). The changed callback runs only for rows that received a picture, here 1 and 3.
TEST(PictureWork, BatchWritesFetchedPicturesAndSkipsTheRest) {
  TResultTable table;
  for (const char* nr : {"1", "2", "3"}) table.Insert(Row(nr, std::string("http://bilder/") + nr));
  TPictureWorkList batch = {{"1", "u1", "eins"}, {"2", "u2", std::nullopt}, {"9", "u9", "neun"}, {"3", "u3", "drei"}};
  std::vector<std::string> changed;
  const bool whole = WritePictureBatch(
      batch, [&](const std::string& nr) { return table.LocateForEdit(nr); }, [] { return false; },
      [&](const TResultRow& row) { changed.push_back(row.Nr); });
  EXPECT_TRUE(whole);
  EXPECT_EQ(table.Locate("1")->Picture, "eins");
  EXPECT_FALSE(table.Locate("2")->Picture) << "a picture that was not fetched leaves the row empty";
  EXPECT_EQ(table.Locate("3")->Picture, "drei");
  EXPECT_FALSE(table.Contains("9")) << "a row that is gone is skipped";
  EXPECT_EQ(changed, (std::vector<std::string>{"1", "3"}));
  // Every work entry is emptied afterwards, whether its picture went into a row or its row was
  // gone.
  for (const TPictureWork& w : batch) EXPECT_FALSE(w.Picture) << w.Nr << ": held by the row alone, or freed";
}

// The terminated check turns true after the first changed callback. Row 1 is written, the check
// before row 2 stops the batch, and WritePictureBatch returns false.
TEST(PictureWork, TerminationStopsTheBatchBeforeTheNextRow) {
  TResultTable table;
  for (const char* nr : {"1", "2", "3"}) table.Insert(Row(nr, "u"));
  TPictureWorkList batch = {{"1", "u", "a"}, {"2", "u", "b"}, {"3", "u", "c"}};
  int written = 0;
  const bool whole = WritePictureBatch(
      batch, [&](const std::string& nr) { return table.LocateForEdit(nr); }, [&] { return written == 1; },
      [&](const TResultRow&) { ++written; });
  EXPECT_FALSE(whole);
  EXPECT_TRUE(table.Locate("1")->Picture);
  EXPECT_FALSE(table.Locate("2")->Picture);
  EXPECT_FALSE(table.Locate("3")->Picture);
}

}  // namespace
