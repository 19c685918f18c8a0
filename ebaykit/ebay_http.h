// Transport settings of a service component: which transport class to use, the receive time-out,
// the number of attempts and whether compressed responses are requested. A worker thread reads
// them while the owning thread may change them, so every property is guarded by its own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "ebaykit/ebay_http_layer.h"

class TeBayHTTP {
 public:
  static constexpr const char* DefaultLayerClassName = "TeBayCurlHTTPLayer";
  // The name the program's settings used for the original transport; selects the curl transport.
  static constexpr const char* WinInetLayerClassName = "TeBayWinInetHTTPLayer";

  TeBayHTTP();
  TeBayHTTP(const TeBayHTTP&) = delete;
  TeBayHTTP& operator=(const TeBayHTTP&) = delete;

  std::string LayerClassName() const { return FLayerClassName.Get(); }
  // Throws std::runtime_error "Invalid HTTPLayer Class..." for an unregistered name and keeps the
  // previous class.
  void SetLayerClassName(const std::string& name);

  uint16_t TimeOut() const { return FTimeOut.Get(); }  // receive time-out in seconds
  void SetTimeOut(uint16_t seconds) { FTimeOut.Set(seconds); }
  uint16_t Retries() const { return FRetries.Get(); }  // attempts per call
  void SetRetries(uint16_t attempts) { FRetries.Set(attempts); }
  bool Compression() const { return FCompression.Get(); }  // request gzip-compressed responses
  void SetCompression(bool on) { FCompression.Set(on); }

  // A new transport object of the selected class.
  std::unique_ptr<TeBayHTTPLayer> CreateLayer() const;

 private:
  template <typename T>
  class TGuarded {
   public:
    explicit TGuarded(T value) : FValue(std::move(value)) {}
    T Get() const {
      std::lock_guard<std::mutex> guard(FLock);
      return FValue;
    }
    void Set(T value) {
      std::lock_guard<std::mutex> guard(FLock);
      FValue = std::move(value);
    }

   private:
    mutable std::mutex FLock;
    T FValue;
  };

  TGuarded<std::string> FLayerClassName{DefaultLayerClassName};
  TGuarded<uint16_t> FTimeOut{180};
  TGuarded<uint16_t> FRetries{3};
  TGuarded<bool> FCompression{true};
};
