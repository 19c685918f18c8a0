// The kit's transport on libcurl. Each object drives its exchanges through a curl multi handle of
// its own, so that Abort from another thread can wake a blocked connect, send or read at once, and
// so that the connections of one object stay open between its calls and are reused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ebaykit/ebay_http_layer.h"

class TeBayCurlHTTPLayer : public TeBayHTTPLayer {
 public:
  static constexpr const char* UserAgent = "Virelo eBay kit";

  TeBayCurlHTTPLayer();
  ~TeBayCurlHTTPLayer() override;

  bool Call(const std::string& url, const std::string& method, bool compression,
            uint16_t timeoutSec, uint16_t maxRetries, TXenoError& err,
            TXenoAbortFlag* abort) override;
  void Abort() override;

  // The Retry-After of the last attempt's answer in seconds; negative when it named none (or a date).
  int RetryAfterSeconds() const { return FRetryAfter; }

 private:
  struct TMulti;  // the curl multi handle and the abort request of Abort

  bool Attempt(const std::string& url, const std::string& method, bool compression,
               uint16_t timeoutSec, TXenoError& err, TXenoAbortFlag* abort);
  bool RunAttempt(const std::string& url, const std::string& method, bool compression,
                  uint16_t timeoutSec, TXenoError& err, TXenoAbortFlag* abort);

  std::unique_ptr<TMulti> FMulti;
  int FRetryAfter = -1;
};
