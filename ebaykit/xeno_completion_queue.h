// Completions of calls that ran on worker threads, delivered in the thread that owns the component.
// A worker posts; the owning thread runs what was posted from its event loop: a program installs a
// wake-up hook that schedules XenoDrainCompletions() on that thread (the Qt program queues it on
// the GUI thread), a program without an event loop calls XenoWaitForCompletions().
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class TXenoCompletionQueue;

// The queue of the calling thread, made on first use.
std::shared_ptr<TXenoCompletionQueue> XenoCurrentThreadQueue();

class TXenoCompletionQueue {
 public:
  using TCompletion = std::function<void()>;
  using TWakeUpHook = std::function<void()>;

  // From any thread: queues a completion for `owner` and calls the wake-up hook.
  void Post(const void* owner, TCompletion completion);
  // In the owning thread: runs every pending completion (or only those of `owner`); returns how many ran.
  size_t Drain(const void* owner = nullptr);
  // Waits up to `timeout` for at least one completion, then drains; returns how many ran.
  size_t WaitAndDrain(std::chrono::milliseconds timeout);
  // Called (on the posting thread) after every Post; may be empty.
  void SetWakeUpHook(TWakeUpHook hook);
  bool IsOwnerThread() const;

  ~TXenoCompletionQueue();

 private:
  friend std::shared_ptr<TXenoCompletionQueue> XenoCurrentThreadQueue();
  TXenoCompletionQueue();
  struct State;
  std::unique_ptr<State> FState;
};

// Conveniences on the calling thread's queue.
size_t XenoDrainCompletions();
size_t XenoWaitForCompletions(std::chrono::milliseconds timeout);
void XenoSetWakeUpHook(std::function<void()> hook);
