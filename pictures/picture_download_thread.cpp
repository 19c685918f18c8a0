#include "pictures/picture_download_thread.h"

#include <QMetaObject>
#include <QString>

#include "pictures/shown_picture.h"
#include "shell/project_globals.h"

THttpClientOptions PictureClientOptions() {
  THttpClientOptions options;
  options.ConnectTimeout = TPictureDownloadThread::kConnectTimeout;
  options.Timeout = TPictureDownloadThread::kPictureTimeout;
  options.MaxBodyBytes = TPictureDownloadThread::kMaxPictureBytes;
  options.Redirects = TRedirectPolicy::AnyHost;
  options.AcceptCompressed = false;  // the picture is stored exactly as the server sends it
  return options;
}

TPictureDownloadThread::TPictureDownloadThread(TPictureWorkList work, QObject* parent)
    : QObject(parent), FWork(std::move(work)), FIdHttp(PictureClientOptions()) {}

TPictureDownloadThread::~TPictureDownloadThread() {
  Terminate();
  WaitFor();
}

void TPictureDownloadThread::Start() {
  if (!FThread.joinable()) FThread = std::thread([this] { Execute(); });
}

void TPictureDownloadThread::Terminate() {
  {
    std::lock_guard lock(FMutex);
    FTerminated = true;
  }
  FHandOverDone.notify_all();
  FIdHttp.Abort();
}

void TPictureDownloadThread::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TPictureDownloadThread::Execute() {
  if (!FWork.empty()) Download();
  FTerminated = true;
  QMetaObject::invokeMethod(
      this, [this] { if (OnTerminate) OnTerminate(this); }, Qt::QueuedConnection);
}

void TPictureDownloadThread::Download() {
  FProgress = 0;
  size_t batch = 0;
  for (size_t i = 0; i < FWork.size(); ++i) {
    if (Terminated()) return;
    ++batch;
    ++FProgress;
    SingleDownload(FWork[i]);
    if (batch == kBatchSize) {
      if (!HandOverBatch(i + 1 - batch, batch)) return;
      batch = 0;
    }
  }
  if (batch > 0) HandOverBatch(FWork.size() - batch, batch);
}

void TPictureDownloadThread::SingleDownload(TPictureWork& work) {
  const THttpGetResult answer = FIdHttp.Get(QString::fromStdString(work.GalleryUrl));
  // A stopped download leaves the picture alone; its broken-off request is no failure.
  if (Terminated()) return;
  if (!answer.Ok) {
    WriteLog(llError, QStringLiteral("Picture of item %1 not loaded from %2: %3")
                              .arg(QString::fromStdString(work.Nr), QString::fromStdString(work.GalleryUrl), answer.Problem));
    return;
  }
  if (answer.Body.isEmpty()) return;
  // Decoded here, once, into the size the grid shows; the downloaded bytes go with `answer`.
  QString problem;
  work.Picture = ShownPicture(answer.Body, &problem);
  if (!work.Picture)
    WriteLog(llWarning, QStringLiteral("Picture of item %1 from %2 not used: %3")
                            .arg(QString::fromStdString(work.Nr), QString::fromStdString(work.GalleryUrl), problem));
}

bool TPictureDownloadThread::HandOverBatch(size_t first, size_t count) {
  std::unique_lock lock(FMutex);
  if (FTerminated) return false;
  FBatchFirst = first;
  FBatchCount = count;
  FHandOverPending = true;
  FHandOverFinished = false;
  QMetaObject::invokeMethod(this, [this] { RunHandOver(); }, Qt::QueuedConnection);
  // Termination ends the wait, unless the main thread is writing the batch just now (then it
  // finishes that first, which never takes long). A hand-over not yet taken is withdrawn.
  FHandOverDone.wait(lock, [this] { return FHandOverFinished || (FTerminated && !FHandOverRunning); });
  FHandOverPending = false;
  return FHandOverFinished && !FTerminated;
}

void TPictureDownloadThread::RunHandOver() {
  size_t first = 0;
  size_t count = 0;
  {
    std::lock_guard lock(FMutex);
    if (!FHandOverPending || FTerminated) return;
    FHandOverPending = false;
    FHandOverRunning = true;
    first = FBatchFirst;
    count = FBatchCount;
  }
  // The download goes on (or ends) however the hand-over leaves, an exception included.
  struct TRelease {
    TPictureDownloadThread* Thread;
    ~TRelease() {
      {
        std::lock_guard lock(Thread->FMutex);
        Thread->FHandOverRunning = false;
        Thread->FHandOverFinished = true;
      }
      Thread->FHandOverDone.notify_all();
    }
  } release{this};
  const std::function<bool()> terminated = [this] { return Terminated(); };
  if (HandOver) HandOver(std::span<TPictureWork>(FWork).subspan(first, count), terminated);
  if (!Terminated() && OnProgress) OnProgress(this, static_cast<int>(FWork.size()), FProgress.load());
}
