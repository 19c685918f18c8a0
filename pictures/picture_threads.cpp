/*
 * Owns the download threads in FThreads and points FCurrent at the newest. Stopping only clears
 * that pointer. A thread's end posts Free, whose erase destroys and joins it on a later pass of
 * the event loop.
 */
#include "pictures/picture_threads.h"

#include <QMetaObject>
#include <algorithm>

TPictureThreads::TPictureThreads(QObject* parent) : QObject(parent) {}

TPictureThreads::~TPictureThreads() { StopAndWaitAll(); }

void TPictureThreads::Start(std::unique_ptr<TPictureDownloadThread> thread) {
  FCurrent = thread.get();
  FThreads.push_back(std::move(thread));
  FCurrent->Start();
}

void TPictureThreads::StopCurrent() {
  if (FCurrent) FCurrent->Terminate();
  FCurrent = nullptr;
}

bool TPictureThreads::Ended(TPictureDownloadThread* thread) {
  const bool wasCurrent = thread && thread == FCurrent;
  if (wasCurrent) FCurrent = nullptr;
  // Queued, so the thread is never destroyed inside its own end notification.
  QMetaObject::invokeMethod(this, [this, thread] { Free(thread); }, Qt::QueuedConnection);
  return wasCurrent;
}

void TPictureThreads::Free(TPictureDownloadThread* thread) {
  const auto it = std::find_if(FThreads.begin(), FThreads.end(), [thread](const auto& t) { return t.get() == thread; });
  if (it == FThreads.end()) return;
  if (FCurrent == thread) FCurrent = nullptr;
  FThreads.erase(it);  // joins: its body has already returned
}

void TPictureThreads::StopAndWaitAll() {
  // Every thread is asked to stop before any is joined, so they wind down together.
  for (const auto& thread : FThreads) thread->Terminate();
  for (const auto& thread : FThreads) thread->WaitFor();
  FCurrent = nullptr;
  FThreads.clear();
}
