/*
 * Per-thread queues of completions. Each queue keeps its lock, condition variable, pending (owner,
 * completion) pairs, wake-up hook and owning thread id in a State record. Workers call Post from
 * any thread; the owning thread runs what was posted with Drain or WaitAndDrain.
 */
#include "xeno_completion_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

struct TXenoCompletionQueue::State {
  std::mutex Lock;
  std::condition_variable Posted;
  std::deque<std::pair<const void*, TCompletion>> Pending;
  TWakeUpHook WakeUp;
  // The thread that built the queue, which is the first thread to call XenoCurrentThreadQueue.
  std::thread::id Owner = std::this_thread::get_id();
};

TXenoCompletionQueue::TXenoCompletionQueue() : FState(std::make_unique<State>()) {}
TXenoCompletionQueue::~TXenoCompletionQueue() = default;

std::shared_ptr<TXenoCompletionQueue> XenoCurrentThreadQueue() {
  // Made with new because the constructor is private and only this friend may call it. Callers get
  // shared copies, which keep the queue alive while they are held.
  thread_local std::shared_ptr<TXenoCompletionQueue> queue(new TXenoCompletionQueue());
  return queue;
}

void TXenoCompletionQueue::Post(const void* owner, TCompletion completion) {
  TWakeUpHook hook;
  {
    std::lock_guard lock(FState->Lock);
    FState->Pending.emplace_back(owner, std::move(completion));
    // The hook is copied under the lock and called after the lock is released, so a hook may use
    // the queue itself.
    hook = FState->WakeUp;
  }
  FState->Posted.notify_all();
  if (hook) hook();
}

size_t TXenoCompletionQueue::Drain(const void* owner) {
  size_t ran = 0;
  for (;;) {
    // Takes one completion at a time and runs it without the lock, so a completion can post more,
    // and those run in the same Drain. With an owner given, completions of other owners are
    // skipped and stay queued.
    TCompletion next;
    {
      std::lock_guard lock(FState->Lock);
      auto it = FState->Pending.begin();
      while (it != FState->Pending.end() && owner && it->first != owner) ++it;
      if (it == FState->Pending.end()) return ran;
      next = std::move(it->second);
      FState->Pending.erase(it);
    }
    next();
    ++ran;
  }
}

size_t TXenoCompletionQueue::WaitAndDrain(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(FState->Lock);
    // Returns at the first pending completion or after the timeout; on a timeout with nothing
    // pending, Drain returns 0.
    FState->Posted.wait_for(lock, timeout, [this] { return !FState->Pending.empty(); });
  }
  return Drain();
}

void TXenoCompletionQueue::SetWakeUpHook(TWakeUpHook hook) {
  std::lock_guard lock(FState->Lock);
  FState->WakeUp = std::move(hook);
}

bool TXenoCompletionQueue::IsOwnerThread() const { return FState->Owner == std::this_thread::get_id(); }

size_t XenoDrainCompletions() { return XenoCurrentThreadQueue()->Drain(); }

size_t XenoWaitForCompletions(std::chrono::milliseconds timeout) {
  return XenoCurrentThreadQueue()->WaitAndDrain(timeout);
}

void XenoSetWakeUpHook(std::function<void()> hook) { XenoCurrentThreadQueue()->SetWakeUpHook(std::move(hook)); }
