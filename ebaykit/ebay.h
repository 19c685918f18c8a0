// TeBay: the call engine under every eBay service component. It owns one request and one response
// object, runs a call synchronously (Call) or on a worker thread of its own (Start), reports the
// outcome through OnSuccess/OnError, aborts a running call, measures it and keeps copies of what
// was sent and received. Service components supply DoCall and IsSessionValid.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ebaykit/ebay_http.h"
#include "ebaykit/ebay_http_layer.h"
#include "ebaykit/ebay_session.h"
#include "ebaykit/xeno_abort.h"
#include "ebaykit/xeno_error.h"
#include "ebaykit/xwsdl_class.h"

class TXenoCompletionQueue;

// Where OnSuccess and OnError run: in the thread that first started a call (through its
// completion queue), or directly in the worker thread.
enum TeBay_EventMode { emInMainThread, emInCurrentThread };

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Raised by every member that must not be used while a call runs.
class EeBayBusy : public std::runtime_error {
 public:
  EeBayBusy() : std::runtime_error("TeBay is Busy") {}
};

struct TeBay_InternalThreadInfo {
  std::thread Handle;
  std::thread::id Id;
  std::atomic<uint16_t> Status{0};  // 0 created, 1 running, 2 finished and delivered
};

class TeBay {
 public:
  using TNotifyEvent = std::function<void(TeBay& sender)>;

  static constexpr int XenoMajorVersion = 4;
  static constexpr int XenoMinorVersion = 53;

  TeBay();
  // Waits for a running call to end (no event is raised); derived components call Shutdown()
  // first in their own destructor so that the worker never runs into a half-destroyed object.
  virtual ~TeBay();
  TeBay(const TeBay&) = delete;
  TeBay& operator=(const TeBay&) = delete;

  // Runs the call on a worker thread and returns at once; true when the worker was started.
  bool Start();
  // Runs the call in the calling thread; no events.
  bool Call();
  // Requests the end of the running call and waits until it has ended and its completion was
  // delivered (so OnError of the aborted call has run when Abort returns in the owning thread).
  void Abort();
  // Requests the end of the running call and returns at once: several components stop side by
  // side when each is asked first and waited for (Abort) afterwards.
  void RequestAbort();
  // Empties the captures and the transport's bodies and destroys the request and response objects.
  void Clear();

  bool Busy() const { return FBusy.load(); }
  const TXenoError& Error() const;
  uint32_t RequestDuration() const;
  std::string RequestType() const;
  std::string Version() const { return GetXenoVersion(); }
  std::string APIVersion() const { return GetAPIVersion(); }

  TeBaySession* Session() const { return FeBaySession; }
  void SetSession(TeBaySession* session);  // null: the component's own session
  TeBayHTTP* HTTP() const { return FeBayHTTP; }
  void SetHTTP(TeBayHTTP* http);  // null: the component's own settings

  TThreadPriority ThreadPriority() const;
  void SetThreadPriority(TThreadPriority priority);
  TeBay_EventMode EventMode() const;
  void SetEventMode(TeBay_EventMode mode);

  const TNotifyEvent& OnSuccess() const;
  void SetOnSuccess(TNotifyEvent handler);
  const TNotifyEvent& OnError() const;
  void SetOnError(TNotifyEvent handler);

  // Captures of the last call: the request document and the response body re-serialised,
  // and the bodies the transport sent and received.
  std::u16string XMLRequest(bool xmlDeclaration, bool bom) const;
  std::u16string XMLResponse(bool xmlDeclaration, bool bom) const;
  void XMLRequestToStream(std::ostream& to, bool xmlDeclaration, const std::string& encoding, bool bom) const;
  void XMLResponseToStream(std::ostream& to, bool xmlDeclaration, const std::string& encoding, bool bom) const;
  void XMLRequestToFile(const std::string& fileName, bool xmlDeclaration, const std::string& encoding, bool bom) const;
  void XMLResponseToFile(const std::string& fileName, bool xmlDeclaration, const std::string& encoding, bool bom) const;
  std::string HTTTPRequest() const;
  std::string HTTTPResponse() const;
  void HTTPRequestToStream(std::ostream& to) const;
  void HTTPResponseToStream(std::ostream& to) const;
  void HTTPRequestToFile(const std::string& fileName) const;
  void HTTPResponseToFile(const std::string& fileName) const;

  // Any object the user attaches; destroyed with the component when it owns it.
  void SetUserObject(void* obj, bool ownsObject, void (*deleter)(void*) = nullptr);
  void* UserObject() const { return FUserObject; }
  bool OwnsUserObject() const { return FOwnsUserObject; }

  void SetCustomError(const std::string& errorText, const std::string& errorCode);

  static std::string getUUID(bool unDashed);
  static std::string getUniqueID();
  static void FlushRTTICache();
  virtual std::string GetAPIVersion() const { return "NOTDEFINED"; }
  std::string GetXenoVersion() const;
  static int GetXenoMajorVersion() { return XenoMajorVersion; }
  static int GetXenoMinorVersion() { return XenoMinorVersion; }
  // Number of components of the program that are busy.
  static int BusyCount();
  // What follows the first underscore of a request class name, cut before "Request"
  // ("TeBayT_GetCategoriesRequest" gives "GetCategories").
  static std::string CallNameOf(const std::string& requestClassName);

  // Makes sure request and response are instances of the given classes (or of classes derived
  // from them), replacing them by new objects otherwise. Needs the component to be idle.
  void EnsureCallObjects(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass);

  // A call's request and response, replaced by new objects when they are of other classes.
  template <class TRequest, class TResponse>
  TRequest* RequestAs() {
    EnsureCallObjects(TRequest::TypeInfo, TResponse::TypeInfo);
    return static_cast<TRequest*>(FRequest.get());
  }
  template <class TRequest, class TResponse>
  TResponse* ResponseAs() {
    EnsureCallObjects(TRequest::TypeInfo, TResponse::TypeInfo);
    return static_cast<TResponse*>(FResponse.get());
  }

 protected:
  virtual bool DoCall() = 0;
  virtual bool IsSessionValid() = 0;
  // Whether the call has the request and response it needs: the object trees of the XML
  // services; a JSON service keeps its own and overrides both.
  virtual bool HasRequestObject() const { return FRequest != nullptr; }
  virtual bool HasResponseObject() const { return FResponse != nullptr; }

  // Ends a running call without events; idempotent. Called by the destructors.
  void Shutdown();
  void CheckNotBusy() const;
  // The transport, made of the class the settings name.
  TeBayHTTPLayer& HTTPLayer();
  // Replaces the request or response object (taking ownership).
  void SetRequestObject(TXWSDLClass* obj) { FRequest.reset(obj); }
  void SetResponseObject(TXWSDLClass* obj) { FResponse.reset(obj); }

  // -- the exchange, shared by the service components ------------------------------------------
  // Writes the request document into xmlStream and binary content into mimeStream.
  using TDocumentWriter = std::function<void(std::string& xmlStream, std::string& mimeStream)>;
  // Header lines, document and body (plain or multipart); entry 13 and false when writing fails.
  bool PrepareRequest(const std::vector<std::string>& headerLines, const TDocumentWriter& writeDocument);
  // Sends the prepared body (POST) or nothing (GET); false on a transport failure or abort.
  bool SendRequest(const std::string& url, const std::string& method = "POST");
  // What a service's response says about itself.
  struct TAckOutcome {
    bool HasAck = false;
    std::string Ack;
    bool HasError = false;  // the first error has both a code and a message
    std::string Code;
    std::string Message;
  };
  using TAckReader = std::function<TAckOutcome()>;
  // Reads the transport's body into the response and classifies it by its acknowledgement.
  bool ReadResponse(const TAckReader& readAck);
  void SetRequestType(std::string requestType);

  std::unique_ptr<TXWSDLClass> FRequest;
  std::unique_ptr<TXWSDLClass> FResponse;
  // Written by the worker at the start of each call and read from any thread: under its lock.
  std::string FRequestType;
  mutable std::mutex FRequestTypeLock;
  TXenoAbortFlag FAbort{false};
  bool FSuccess = false;
  TXenoError FErr;
  std::string FXMLRequestStream;
  std::string FXMLResponseStream;

 private:
  bool ExecuteCall();
  void FinishCall(std::chrono::steady_clock::time_point started);
  void EnsureLayer();
  void Worker();
  void WorkerLoop();
  void Completion(bool outcome);
  void SetBusy(bool busy);
  void JoinWorker();
  void ApplyPriority() const;

  TeBaySession FDefaulteBaySession;
  TeBaySession* FeBaySession = &FDefaulteBaySession;
  TeBayHTTP FDefaulteBayHTTP;
  TeBayHTTP* FeBayHTTP = &FDefaulteBayHTTP;
  mutable std::mutex FLayerLock;
  std::unique_ptr<TeBayHTTPLayer> FHTTPLayer;
  std::string FHTTPLayerClass;
  TNotifyEvent FOnError;
  TNotifyEvent FOnSuccess;
  uint32_t FRequestDuration = 0;
  std::atomic<bool> FBusy{false};
  std::atomic<bool> FDestroying{false};
  std::shared_ptr<TXenoCompletionQueue> FQueue;
  TeBay_InternalThreadInfo FThInfo;
  std::mutex FJobLock;
  std::condition_variable FJobSignal;
  bool FJobPending = false;
  bool FStopWorker = false;
  TThreadPriority FThreadPriority = tpNormal;
  TeBay_EventMode FEventMode = emInMainThread;
  void* FUserObject = nullptr;
  bool FOwnsUserObject = false;
  void (*FUserObjectDeleter)(void*) = nullptr;
};

// A call of a service component: its owner, seen through the call's request and response
// classes. TAbstractFunction is the service's call base, which holds the owner as FOwner.
template <class TAbstractFunction, class TRequest, class TResponse>
class TXenoCallFunction : public TAbstractFunction {
 public:
  using TAbstractFunction::TAbstractFunction;
  TRequest* Request() { return this->FOwner->template RequestAs<TRequest, TResponse>(); }
  TResponse* Response() { return this->FOwner->template ResponseAs<TRequest, TResponse>(); }
};
