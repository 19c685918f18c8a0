/*
 * Holds uploaded pictures as (number, bytes) pairs in a mutex-guarded deque, numbered from a
 * counter that only grows, and formats the picture service's reply text.
 */
#include "sandbox/service/picture_uploads.h"

namespace sandbox {

std::string PictureUploads::Store(std::string bytes) {
  std::lock_guard lock(mutex_);
  std::string number = std::to_string(next_++);
  // At kKept the oldest goes first, so its number is later answered as not found and is never
  // reused.
  if (pictures_.size() == kKept) pictures_.pop_front();
  pictures_.emplace_back(number, std::move(bytes));
  return number;
}

std::optional<std::string> PictureUploads::Find(const std::string& number) const {
  std::lock_guard lock(mutex_);
  for (const auto& [stored, bytes] : pictures_)
    if (stored == number) return bytes;
  return std::nullopt;
}

std::string EpsAnswer(const std::string& url, const std::string& error) {
  return "pObj.error = \"" + error + "\"; pObj.url = \"" + url + "\";";
}

}  // namespace sandbox
