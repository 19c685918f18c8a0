// The picture download threads of the main window: the one running now (PictureThread) and the
// stopped ones that are still finishing. Stopping never waits; a thread is freed once its end
// has been reported, and the end of an old thread never touches the reference to a newer one.
// At exit every thread is stopped and joined before the tables it writes into go.
//
//   threads.Start(std::move(thread));   // becomes Current()
//   threads.StopCurrent();              // asks it to stop and lets go of it: Current() is nullptr
//   if (threads.Ended(sender)) ...      // in the end handler: true when it was Current()
//   threads.StopAndWaitAll();           // at exit
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "pictures/picture_download_thread.h"

class TPictureThreads : public QObject {
  Q_OBJECT

 public:
  explicit TPictureThreads(QObject* parent = nullptr);
  ~TPictureThreads() override;

  TPictureDownloadThread* Current() const { return FCurrent; }
  // Keeps the thread as the current one and starts it.
  void Start(std::unique_ptr<TPictureDownloadThread> thread);
  // Requests termination of the current thread, if any; it finishes on its own and is no longer
  // the current one, so its end cannot touch what a newer download or a search shows.
  void StopCurrent();
  // A thread's body has returned: it is freed soon (not inside its own notification); the
  // reference is cleared only when it is the current one, and then the result is true.
  bool Ended(TPictureDownloadThread* thread);
  void StopAndWaitAll();
  // Threads not yet freed, current or finishing.
  size_t Count() const { return FThreads.size(); }

 private:
  void Free(TPictureDownloadThread* thread);

  TPictureDownloadThread* FCurrent = nullptr;
  std::vector<std::unique_ptr<TPictureDownloadThread>> FThreads;
};
