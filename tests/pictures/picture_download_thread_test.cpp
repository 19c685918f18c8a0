// The download thread against the sandbox over HTTP: batches of ten handed over on the main
// thread while it waits, progress after each, failures that leave one row empty, termination at
// each of its points, and a thread that is destroyed while it waits for a hand-over.
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>
#include <memory>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_download_thread.h"
#include "sandbox/service/gallery_picture.h"

namespace {

struct TRecorder {
  std::vector<std::vector<std::string>> Batches;  // the Nrs of each hand-over
  std::vector<std::pair<int, int>> Progress;      // (max, position)
  std::vector<TPictureWork> Received;
  bool MainThreadOnly = true;
  int Ends = 0;

  void Attach(TPictureDownloadThread& thread) {
    QThread* main = QThread::currentThread();
    thread.HandOver = [this, main](std::span<TPictureWork> batch, const std::function<bool()>& terminated) {
      MainThreadOnly = MainThreadOnly && QThread::currentThread() == main;
      std::vector<std::string> nrs;
      for (const TPictureWork& w : batch) {
        if (terminated()) break;
        nrs.push_back(w.Nr);
        Received.push_back(w);
      }
      Batches.push_back(nrs);
    };
    thread.OnProgress = [this, main](TPictureDownloadThread*, int max, int position) {
      MainThreadOnly = MainThreadOnly && QThread::currentThread() == main;
      Progress.emplace_back(max, position);
    };
    thread.OnTerminate = [this, main](TPictureDownloadThread*) {
      MainThreadOnly = MainThreadOnly && QThread::currentThread() == main;
      ++Ends;
    };
  }
  std::vector<size_t> BatchSizes() const {
    std::vector<size_t> sizes;
    for (const auto& b : Batches) sizes.push_back(b.size());
    return sizes;
  }
};

TEST(PictureDownloadThread, HandsOverTwentyFivePicturesInBatchesOfTen) {
  TPictureSandbox sandbox;
  TPictureDownloadThread thread(sandbox.Work(25));
  TRecorder r;
  r.Attach(thread);
  thread.Start();
  ASSERT_TRUE(PumpUntil([&] { return r.Ends == 1; }));
  EXPECT_EQ(r.BatchSizes(), (std::vector<size_t>{10, 10, 5}));
  EXPECT_EQ(r.Progress, (std::vector<std::pair<int, int>>{{25, 10}, {25, 20}, {25, 25}}));
  ASSERT_EQ(r.Received.size(), 25u);
  for (const TPictureWork& w : r.Received) {
    ASSERT_TRUE(w.Picture) << w.Nr;
    // Decoded on the download thread into the size a tall row shows: 96 x 72 fits 80 x 60.
    const QImage shown = QImage::fromData(QByteArray::fromStdString(*w.Picture));
    EXPECT_EQ(shown.size(), QSize(80, 60)) << w.Nr;
  }
  EXPECT_TRUE(r.MainThreadOnly);
}

TEST(PictureDownloadThread, EmptyWorkListEndsAtOnceWithoutReports) {
  TPictureSandbox sandbox;
  TPictureDownloadThread thread({});
  TRecorder r;
  r.Attach(thread);
  thread.Start();
  ASSERT_TRUE(PumpUntil([&] { return r.Ends == 1; }));
  EXPECT_TRUE(r.Batches.empty());
  EXPECT_TRUE(r.Progress.empty());
}

TEST(PictureDownloadThread, AFailedPictureLeavesOnlyItsRowEmptyAndWritesOneErrorLine) {
  TPictureSandbox sandbox;
  TPictureWorkList work = sandbox.Work(12);
  work[4].GalleryUrl = sandbox.MissingUrl();
  TPictureDownloadThread thread(std::move(work));
  TRecorder r;
  r.Attach(thread);
  testing::internal::CaptureStderr();
  thread.Start();
  const bool ended = PumpUntil([&] { return r.Ends == 1; });
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  ASSERT_EQ(r.Received.size(), 12u);
  for (size_t i = 0; i < r.Received.size(); ++i) EXPECT_EQ(r.Received[i].Picture.has_value(), i != 4) << i;
  EXPECT_EQ(r.Progress.back(), std::make_pair(12, 12)) << "the failed picture counts as attempted";
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;
  EXPECT_NE(log.find("100000000005"), std::string::npos) << log;
  EXPECT_NE(log.find("404"), std::string::npos) << log;
}

TEST(PictureDownloadThread, ServerThatCannotBeReachedFailsEveryPictureAndGoesOn) {
  std::string deadBase;
  {
    TPictureSandbox gone;
    deadBase = gone.Service->BaseUrl();
  }
  TPictureWorkList work = {{"1", deadBase + "/pictures/1.png", std::nullopt}, {"2", deadBase + "/pictures/2.png", std::nullopt}};
  TPictureDownloadThread thread(std::move(work));
  TRecorder r;
  r.Attach(thread);
  testing::internal::CaptureStderr();
  thread.Start();
  const bool ended = PumpUntil([&] { return r.Ends == 1; });
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(r.BatchSizes(), (std::vector<size_t>{2}));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  for (const TPictureWork& w : r.Received) EXPECT_FALSE(w.Picture);
}

TEST(PictureDownloadThread, TerminationBeforeTheFirstHandOverHandsNothingOver) {
  TPictureSandbox sandbox;
  sandbox::FaultSettings slow;
  slow.DelayMs = 50;
  sandbox.Service->SetFaults(slow);
  TPictureDownloadThread thread(sandbox.Work(25));
  TRecorder r;
  r.Attach(thread);
  thread.Start();
  ASSERT_TRUE(PumpUntil([&] { return thread.Progress() >= 3; }));
  thread.Terminate();
  ASSERT_TRUE(PumpUntil([&] { return r.Ends == 1; }));
  EXPECT_TRUE(r.Batches.empty()) << "pictures of the incomplete batch are not handed over";
  EXPECT_TRUE(r.Progress.empty());
  EXPECT_LT(thread.Progress(), 10);
}

TEST(PictureDownloadThread, TerminationDuringAHandOverStopsBeforeTheNextRow) {
  TPictureSandbox sandbox;
  TPictureDownloadThread thread(sandbox.Work(25));
  TRecorder r;
  r.Attach(thread);
  auto record = thread.HandOver;
  // The user starts a new search while the first batch is being written: after its third row.
  thread.HandOver = [&](std::span<TPictureWork> batch, const std::function<bool()>& terminated) {
    record(batch.first(3), terminated);
    thread.Terminate();
    record(batch.subspan(3), terminated);
  };
  thread.Start();
  ASSERT_TRUE(PumpUntil([&] { return r.Ends == 1; }));
  EXPECT_EQ(r.BatchSizes(), (std::vector<size_t>{3, 0}));
  EXPECT_TRUE(r.Progress.empty()) << "a stopped hand-over reports no progress";
}

TEST(PictureDownloadThread, DestroyedWhileWaitingForItsHandOverNeitherHangsNorHandsOver) {
  TPictureSandbox sandbox;
  auto thread = std::make_unique<TPictureDownloadThread>(sandbox.Work(25));
  TRecorder r;
  r.Attach(*thread);
  thread->Start();
  // No event is served meanwhile, so the thread waits in its first hand-over.
  while (thread->Progress() < 10) QThread::msleep(2);
  QThread::msleep(20);
  thread.reset();  // terminates and joins on the main thread, which never served the hand-over
  QCoreApplication::processEvents();  // the hand-over and the end that were posted go nowhere
  EXPECT_TRUE(r.Batches.empty());
  EXPECT_EQ(r.Ends, 0);
}

}  // namespace
