// TPictureDownloadThread: fetches the gallery pictures of a work list one after the other on a
// thread of its own, over one kept-alive connection, and hands them to the main thread in
// batches of ten. Each hand-over runs on the thread that made the object (the main thread) while
// the download waits for it; so do the progress report and the end notification.
//
//   auto* thread = new TPictureDownloadThread(CopyGalleryURLs(DMDB.QryResults));  // suspended
//   thread->HandOver = [](std::span<TPictureWork> batch, const std::function<bool()>& terminated) {...};
//   thread->OnProgress = [](TPictureDownloadThread*, int max, int position) {...};
//   thread->OnTerminate = [](TPictureDownloadThread*) {...};   // the body has returned
//   thread->Start();
//   thread->Terminate();   // never waits; a running request ends at once
//
// Termination is checked before every picture, after every request and before every row of a
// hand-over (the hand-over function is given the check). Destroying the object terminates the
// download and joins the thread; it must not happen inside one of its own callbacks.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include "pictures/picture_work.h"
#include "shell/http_client.h"

// The HTTP client of a download: connect time-out 10 s, 30 s per picture, redirects to any http or
// https address, at most 2 MB, the body as sent. Each body becomes the picture the grid shows
// (ShownPicture) before it is handed over.
THttpClientOptions PictureClientOptions();

class TPictureDownloadThread : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBatchSize = 10;
  static constexpr std::chrono::milliseconds kConnectTimeout{10000};
  static constexpr std::chrono::milliseconds kPictureTimeout{30000};
  static constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;

  // The hand-over takes the pictures out of the batch (WritePictureBatch moves them into the rows),
  // so each picture is held once.
  using THandOver = std::function<void(std::span<TPictureWork> batch, const std::function<bool()>& terminated)>;
  using TProgressEvent = std::function<void(TPictureDownloadThread* sender, int max, int position)>;
  using TNotifyEvent = std::function<void(TPictureDownloadThread* sender)>;

  explicit TPictureDownloadThread(TPictureWorkList work, QObject* parent = nullptr);
  ~TPictureDownloadThread() override;

  THandOver HandOver;
  TProgressEvent OnProgress;
  TNotifyEvent OnTerminate;

  void Start();
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  // Blocks until the body has returned (at exit, after Terminate).
  void WaitFor();

  // The pictures attempted so far.
  int Progress() const { return FProgress.load(); }
  const TPictureWorkList& Work() const { return FWork; }

 private:
  void Execute();
  void Download();
  void SingleDownload(TPictureWork& work);
  // Runs the hand-over of FWork[first, first + count) on the main thread and waits for it;
  // false when termination came first.
  bool HandOverBatch(size_t first, size_t count);
  void RunHandOver();

  TPictureWorkList FWork;
  THttpClient FIdHttp;
  std::atomic<bool> FTerminated{false};
  std::atomic<int> FProgress{0};
  std::thread FThread;

  std::mutex FMutex;
  std::condition_variable FHandOverDone;
  bool FHandOverPending = false;  // posted, not yet taken by the main thread
  bool FHandOverRunning = false;  // the main thread is writing the batch
  bool FHandOverFinished = false;
  size_t FBatchFirst = 0;
  size_t FBatchCount = 0;
};
