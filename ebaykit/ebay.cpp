/*
 * TeBay runs one call at a time, either on the calling thread (Call) or on a worker thread it
 * keeps (Start). FBusy and CheckNotBusy make most getters and setters throw while a call runs.
 * ExecuteCall checks the request, response and session, clears the captures, runs DoCall, and
 * leaves the duration and abort code to FinishCall. The worker sleeps on FJobSignal until
 * FJobPending is set. Completion then runs on the worker itself or is posted to the queue of the
 * thread that first called Start. Abort raises FAbort, aborts the HTTP layer and waits for the
 * component to become idle.
 */
#include "ebay.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "ebaykit/xeno_completion_queue.h"
#include "ebaykit/xeno_rtti_cache.h"
#include "ebaykit/xeno_xml.h"
#include "platform/heap_tuning.h"
#include "platform/uuid.h"

namespace {

// Number of busy components across every instance. It changes only when SetBusy sees a real change
// of state.
std::atomic<int> gBusyCount{0};

// Nice values for the worker's priority; raising it needs privileges and quietly fails without.
int NiceValue(TThreadPriority priority) {
  // Lower nice values mean higher priority, from 19 down to -19. A value outside the enum gives 0.
  switch (priority) {
    case tpIdle: return 19;
    case tpLowest: return 10;
    case tpLower: return 5;
    case tpNormal: return 0;
    case tpHigher: return -5;
    case tpHighest: return -10;
    case tpTimeCritical: return -19;
  }
  return 0;
}

void WriteFile(const std::string& fileName, const std::string& bytes) {
  // trunc empties an existing file; a failed write is reported after the flush.
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("Cannot write file \"" + fileName + "\"");
}

}  // namespace

TeBay::TeBay() = default;

TeBay::~TeBay() { Shutdown(); }

void TeBay::Shutdown() {
  // exchange makes the first call do the work; the destructor's later call returns at once.
  if (FDestroying.exchange(true)) return;
  try {
    // Errors from Abort are swallowed so the worker is still joined and the user object still
    // released.
    Abort();
  } catch (...) {
  }
  JoinWorker();
  try {
    SetUserObject(nullptr, false);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------------------------
// Busy state

void TeBay::SetBusy(bool busy) {
  // Because of exchange, setting busy twice counts once and clearing twice uncounts once.
  const bool was = FBusy.exchange(busy);
  if (!was && busy) ++gBusyCount;
  if (was && !busy) --gBusyCount;
}

void TeBay::CheckNotBusy() const {
  if (FBusy.load()) throw EeBayBusy();
}

int TeBay::BusyCount() { return gBusyCount.load(); }

std::string TeBay::CallNameOf(const std::string& requestClassName) {
  // Example: "TX_GetItemRequest" becomes "GetItemRequest" after the underscore, then "GetItem"
  // once cut at "Request". Without an underscore the whole name is used; without "Request" nothing
  // is cut.
  const size_t underscore = requestClassName.find('_');
  const std::string name = underscore == std::string::npos ? requestClassName : requestClassName.substr(underscore + 1);
  return name.substr(0, name.find("Request"));
}

// ---------------------------------------------------------------------------------------------
// Running a call

void TeBay::EnsureLayer() {
  const std::string wanted = FeBayHTTP->LayerClassName();
  std::lock_guard lock(FLayerLock);
  // The layer is rebuilt when the HTTP object now names another layer class, as after SetHTTP.
  if (FHTTPLayer && FHTTPLayerClass != wanted) FHTTPLayer.reset();
  if (!FHTTPLayer) {
    FHTTPLayer = FeBayHTTP->CreateLayer();
    FHTTPLayerClass = wanted;
  }
}

TeBayHTTPLayer& TeBay::HTTPLayer() {
  EnsureLayer();
  // The lock covers only the lookup; the reference outlives it.
  std::lock_guard lock(FLayerLock);
  return *FHTTPLayer;
}

bool TeBay::ExecuteCall() {
  FSuccess = false;
  const auto started = std::chrono::steady_clock::now();
  bool result = false;
  try {
    EnsureLayer();
    FErr.Set(xeNone);
    // Once an abort was requested, no check or exchange runs, and FinishCall records xeAborted.
    if (!FAbort) {
      if (!HasRequestObject()) {
        FErr.Set(xeRequestNil);
      } else if (!HasResponseObject()) {
        FErr.Set(xeResponseNil);
      } else if (!IsSessionValid()) {
        FErr.Set(xeSessionInvalid);
      } else {
        // The captures are cleared only when the call really goes out.
        FXMLRequestStream.clear();
        FXMLResponseStream.clear();
        FHTTPLayer->RequestStream().clear();
        FHTTPLayer->ResponseStream().clear();
        result = DoCall();
      }
    }
  } catch (...) {
    // FinishCall runs on both paths, so the duration and the abort code are set even when DoCall
    // throws.
    FinishCall(started);
    throw;
  }
  FinishCall(started);
  // An aborted call never counts as a success, whatever the exchange achieved.
  return result && !FAbort;
}

void TeBay::FinishCall(std::chrono::steady_clock::time_point started) {
  if (FAbort) FErr.Set(xeAborted);
  const auto elapsed = std::chrono::steady_clock::now() - started;
  FRequestDuration = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  std::lock_guard lock(FLayerLock);
  // The request headers are emptied after every call, so the next call starts without them.
  if (FHTTPLayer) FHTTPLayer->RequestHeaderList().clear();
}

bool TeBay::Call() {
  if (FDestroying) return false;
  CheckNotBusy();
  SetBusy(true);
  // Resetting FAbort keeps an abort of the last call from hitting this one.
  FAbort = false;
  // Clears busy on every return or exception from ExecuteCall.
  struct BusyReset {
    TeBay* self;
    ~BusyReset() { self->SetBusy(false); }
  } reset{this};
  return ExecuteCall();
}

bool TeBay::Start() {
  if (FDestroying) return false;
  CheckNotBusy();
  SetBusy(true);
  FAbort = false;
  try {
    // The first Start binds the completion queue to the thread that calls it; later Starts keep
    // that queue.
    if (!FQueue) FQueue = XenoCurrentThreadQueue();
    FThInfo.Status = 0;
    {
      std::lock_guard lock(FJobLock);
      // Set under the lock so the waiting worker's predicate sees it.
      FJobPending = true;
    }
    // The thread is created once; later Starts only signal it.
    if (!FThInfo.Handle.joinable()) {
      platform::KeepFreedMemoryForReuse();
      FThInfo.Handle = std::thread([this] { WorkerLoop(); });
      FThInfo.Id = FThInfo.Handle.get_id();
    }
    FJobSignal.notify_one();
    return true;
  } catch (...) {
    // Any failure here undoes busy and answers false instead of throwing.
    SetBusy(false);
    return false;
  }
}

void TeBay::JoinWorker() {
  {
    std::lock_guard lock(FJobLock);
    FStopWorker = true;
  }
  FJobSignal.notify_one();
  if (!FThInfo.Handle.joinable()) return;
  // std::thread cannot join itself, so a call from the worker thread detaches it instead.
  if (FThInfo.Handle.get_id() == std::this_thread::get_id()) FThInfo.Handle.detach();
  else FThInfo.Handle.join();
}

// The component's worker runs one call after the other; keeping the thread keeps its memory
// warm for the next page.
void TeBay::WorkerLoop() {
  for (;;) {
    {
      std::unique_lock lock(FJobLock);
      FJobSignal.wait(lock, [this] { return FJobPending || FStopWorker; });
      // A pending job runs before a stop: the loop ends only when FStopWorker is set and no job
      // waits.
      if (!FJobPending) return;
      FJobPending = false;
    }
    Worker();
  }
}

void TeBay::ApplyPriority() const {
  // Passing the thread id to setpriority changes only the worker thread, not the whole process.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), NiceValue(FThreadPriority));
}

void TeBay::Worker() {
  ApplyPriority();
  // Status is 0 after Start, 1 while the worker runs, and 2 once Completion begins.
  FThInfo.Status = 1;
  bool outcome = false;
  try {
    outcome = ExecuteCall();
  } catch (const std::exception& e) {
    // Exceptions become a kit error with code "0", and the outcome stays false.
    FErr = {xekKit, "0", e.what()};
  } catch (...) {
    FErr = {xekKit, "0", "Unknown exception"};
  }
  // In this mode the handlers run on the worker thread.
  if (FEventMode == emInCurrentThread) {
    Completion(outcome);
    return;
  }
  // After posting, the owning thread may deliver and even destroy the component: hands off.
  std::shared_ptr<TXenoCompletionQueue> queue = FQueue;
  queue->Post(this, [this, outcome] { Completion(outcome); });
}

void TeBay::Completion(bool outcome) {
  FThInfo.Status = 2;
  // Busy is cleared before the handlers run, so they can read Error or start the next call.
  SetBusy(false);
  if (FDestroying) return;
  // OnError runs even for an aborted call. OnSuccess is skipped if an abort came before or during
  // OnError.
  const bool aborted = FAbort;
  if (!outcome && FOnError) FOnError(*this);
  if (aborted || FAbort) return;
  if (outcome && FOnSuccess) FOnSuccess(*this);
}

void TeBay::RequestAbort() {
  // Does nothing when idle or when an abort is already pending.
  if (!Busy() || FAbort) return;
  FAbort = true;
  std::lock_guard lock(FLayerLock);
  if (FHTTPLayer) {
    try {
      FHTTPLayer->Abort();
    } catch (...) {
    }
  }
}

void TeBay::Abort() {
  RequestAbort();
  if (!FQueue) return;  // no worker was ever started
  // Polls every 10 ms until Completion clears busy. On the owner thread it drains the queue,
  // because the posted Completion can only run there.
  while (Busy() && FAbort) {
    if (FQueue->IsOwnerThread()) FQueue->Drain(this);
    if (!Busy()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TeBay::Clear() {
  // Refuses while busy, then drops the captures and both request and response objects.
  CheckNotBusy();
  FXMLRequestStream.clear();
  FXMLResponseStream.clear();
  {
    std::lock_guard lock(FLayerLock);
    if (FHTTPLayer) {
      FHTTPLayer->RequestStream().clear();
      FHTTPLayer->ResponseStream().clear();
    }
  }
  FRequest.reset();
  FResponse.reset();
}

// ---------------------------------------------------------------------------------------------
// Properties

const TXenoError& TeBay::Error() const {
  CheckNotBusy();
  return FErr;
}

uint32_t TeBay::RequestDuration() const {
  CheckNotBusy();
  return FRequestDuration;
}

std::string TeBay::RequestType() const {
  // Has its own lock and no busy check, so it can be read while a call runs.
  std::lock_guard lock(FRequestTypeLock);
  return FRequestType;
}

void TeBay::SetRequestType(std::string requestType) {
  std::lock_guard lock(FRequestTypeLock);
  FRequestType = std::move(requestType);
}

void TeBay::SetSession(TeBaySession* session) {
  CheckNotBusy();
  // Null restores the built-in default session; SetHTTP below does the same for the HTTP object.
  FeBaySession = session ? session : &FDefaulteBaySession;
}

void TeBay::SetHTTP(TeBayHTTP* http) {
  CheckNotBusy();
  FeBayHTTP = http ? http : &FDefaulteBayHTTP;
}

TThreadPriority TeBay::ThreadPriority() const {
  CheckNotBusy();
  return FThreadPriority;
}

void TeBay::SetThreadPriority(TThreadPriority priority) {
  CheckNotBusy();
  FThreadPriority = priority;
}

TeBay_EventMode TeBay::EventMode() const {
  CheckNotBusy();
  return FEventMode;
}

void TeBay::SetEventMode(TeBay_EventMode mode) {
  CheckNotBusy();
  FEventMode = mode;
}

const TeBay::TNotifyEvent& TeBay::OnSuccess() const {
  CheckNotBusy();
  return FOnSuccess;
}

void TeBay::SetOnSuccess(TNotifyEvent handler) {
  CheckNotBusy();
  FOnSuccess = std::move(handler);
}

const TeBay::TNotifyEvent& TeBay::OnError() const {
  CheckNotBusy();
  return FOnError;
}

void TeBay::SetOnError(TNotifyEvent handler) {
  CheckNotBusy();
  FOnError = std::move(handler);
}

void TeBay::SetUserObject(void* obj, bool ownsObject, void (*deleter)(void*)) {
  // The old object is deleted only when it was owned and has a deleter. Shutdown passes nullptr to
  // release it.
  if (FOwnsUserObject && FUserObject && FUserObjectDeleter) FUserObjectDeleter(FUserObject);
  FUserObject = obj;
  FOwnsUserObject = ownsObject;
  FUserObjectDeleter = deleter;
}

void TeBay::SetCustomError(const std::string& errorText, const std::string& errorCode) {
  CheckNotBusy();
  FErr = {xekKit, errorCode, "Custom Error : " + errorText};
}

// ---------------------------------------------------------------------------------------------
// Captures

std::u16string TeBay::XMLRequest(bool xmlDeclaration, bool) const {
  CheckNotBusy();
  // Empty without a request object or a capture, and empty when the XML cannot be converted. The
  // second flag is not used.
  if (!FRequest || FXMLRequestStream.empty()) return {};
  try {
    return TXenoXml().XMLStreamToWideString(FXMLRequestStream, xmlDeclaration);
  } catch (const EXenoXmlError&) {
    return {};
  }
}

std::u16string TeBay::XMLResponse(bool xmlDeclaration, bool) const {
  CheckNotBusy();
  if (!FResponse || FXMLResponseStream.empty()) return {};
  try {
    return TXenoXml().XMLStreamToWideString(FXMLResponseStream, xmlDeclaration);
  } catch (const EXenoXmlError&) {
    return {};
  }
}

void TeBay::XMLRequestToStream(std::ostream& to, bool xmlDeclaration, const std::string& encoding, bool bom) const {
  CheckNotBusy();
  std::string bytes;
  // With nothing captured, zero bytes are written.
  if (FRequest && !FXMLRequestStream.empty())
    TXenoXml().XMLStreamToXMLStream(FXMLRequestStream, bytes, xmlDeclaration, encoding, bom);
  to.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TeBay::XMLResponseToStream(std::ostream& to, bool xmlDeclaration, const std::string& encoding, bool bom) const {
  CheckNotBusy();
  std::string bytes;
  if (FResponse && !FXMLResponseStream.empty())
    TXenoXml().XMLStreamToXMLStream(FXMLResponseStream, bytes, xmlDeclaration, encoding, bom);
  to.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TeBay::XMLRequestToFile(const std::string& fileName, bool xmlDeclaration, const std::string& encoding,
                             bool bom) const {
  CheckNotBusy();  // before the file is opened: a busy component changes nothing
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
  XMLRequestToStream(file, xmlDeclaration, encoding, bom);
}

void TeBay::XMLResponseToFile(const std::string& fileName, bool xmlDeclaration, const std::string& encoding,
                              bool bom) const {
  CheckNotBusy();  // before the file is opened: a busy component changes nothing
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
  XMLResponseToStream(file, xmlDeclaration, encoding, bom);
}

std::string TeBay::HTTTPRequest() const {
  CheckNotBusy();
  std::lock_guard lock(FLayerLock);
  // An HTTP capture needs both the request object and a layer.
  return FRequest && FHTTPLayer ? FHTTPLayer->RequestStream() : std::string();
}

std::string TeBay::HTTTPResponse() const {
  CheckNotBusy();
  std::lock_guard lock(FLayerLock);
  return FResponse && FHTTPLayer ? FHTTPLayer->ResponseStream() : std::string();
}

void TeBay::HTTPRequestToStream(std::ostream& to) const {
  const std::string bytes = HTTTPRequest();
  to.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TeBay::HTTPResponseToStream(std::ostream& to) const {
  const std::string bytes = HTTTPResponse();
  to.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The busy check in HTTTPRequest runs before WriteFile opens the file.
void TeBay::HTTPRequestToFile(const std::string& fileName) const { WriteFile(fileName, HTTTPRequest()); }
void TeBay::HTTPResponseToFile(const std::string& fileName) const { WriteFile(fileName, HTTTPResponse()); }

// ---------------------------------------------------------------------------------------------
// Identifiers and versions

std::string TeBay::getUUID(bool unDashed) {
  std::string id = platform::CreateUuidString();
  // unDashed strips every hyphen from the generated text.
  if (unDashed) std::erase(id, '-');
  return id;
}

std::string TeBay::getUniqueID() { return getUUID(true); }

void TeBay::FlushRTTICache() { XenoRTTICache().flush(false); }

std::string TeBay::GetXenoVersion() const {
  char prefix[32];
  // The minor version is padded to two digits, so 3 and 5 give "3.05." before the API version is
  // appended.
  std::snprintf(prefix, sizeof prefix, "%d.%02d.", XenoMajorVersion, XenoMinorVersion);
  return prefix + GetAPIVersion();
}
