// The transport of the kit: one object performs HTTP exchanges of one service component. The caller
// fills the request body and header lines, calls Call and reads the response body afterwards.
// Transport classes are registered by name so that the settings object can select one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ebaykit/xeno_abort.h"
#include "ebaykit/xeno_error.h"

class TeBayHTTPLayer {
 public:
  virtual ~TeBayHTTPLayer() = default;
  TeBayHTTPLayer(const TeBayHTTPLayer&) = delete;
  TeBayHTTPLayer& operator=(const TeBayHTTPLayer&) = delete;

  // The request body, sent unchanged.
  std::string& RequestStream() { return FRequestStream; }
  // The response body of the last successful exchange (inflated when it came gzip-compressed).
  std::string& ResponseStream() { return FResponseStream; }
  // One header line per entry: the name, a colon, a blank and the value; sent unchanged.
  std::vector<std::string>& RequestHeaderList() { return FRequestHeaders; }

  // The REST services describe a failure in the body of their error status. When this is set, the
  // body of an answer with a status other than 200 is read too (at most 64 KB, inflated when it came
  // gzip-compressed) and kept in ErrorStream(); the call still fails with the status as before.
  void SetReadErrorBody(bool on) { FReadErrorBody = on; }
  bool ReadErrorBody() const { return FReadErrorBody; }
  // The body of the last attempt's error status (empty unless ReadErrorBody is set).
  std::string& ErrorStream() { return FErrorStream; }

  // Sends the request to `url` with `method`, making at most `maxRetries` attempts (0 means 65,536).
  // `err` describes the last attempt; a set `abort` flag stops the call without touching `err`.
  virtual bool Call(const std::string& url, const std::string& method, bool compression,
                    uint16_t timeoutSec, uint16_t maxRetries, TXenoError& err,
                    TXenoAbortFlag* abort) = 0;
  // Ends the attempt in progress; may be called from any thread.
  virtual void Abort() = 0;

 protected:
  TeBayHTTPLayer() = default;

  std::string FRequestStream;
  std::string FResponseStream;
  std::vector<std::string> FRequestHeaders;
  std::string FErrorStream;
  bool FReadErrorBody = false;
};

using THTTPLayerFactory = std::function<std::unique_ptr<TeBayHTTPLayer>()>;

// Registers (or replaces) a transport class under `name`; names are compared case-insensitively.
// The built-in curl transport is registered when the first TeBayHTTP is created.
void RegisterHTTPLayerClass(const std::string& name, THTTPLayerFactory factory);
// The factory registered under `name`, or an empty function.
THTTPLayerFactory FindHTTPLayerClass(const std::string& name);
