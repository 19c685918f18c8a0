// Pictures uploaded through the picture service (POST /ws/eBayISAPI.dll?EpsBasicApp), kept in
// memory and served back under the address the upload answer names.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace sandbox {

inline constexpr const char* kEpsPath = "/ws/eBayISAPI.dll";

class PictureUploads {
 public:
  static constexpr size_t kKept = 64;  // the oldest picture goes when one more arrives

  // The number under which the picture is served: "/pictures/uploads/<number>.jpg".
  std::string Store(std::string bytes);
  std::optional<std::string> Find(const std::string& number) const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::pair<std::string, std::string>> pictures_;  // number, bytes
  unsigned long long next_ = 1;
};

// The picture service's answer: pObj.error = ""; pObj.url = "<url>"; or, with an error text,
// pObj.error = "<text>"; pObj.url = "";
std::string EpsAnswer(const std::string& url, const std::string& error);

}  // namespace sandbox
