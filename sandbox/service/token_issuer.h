// The application access tokens the sandbox hands out: random texts in eBay's form, each valid
// for the service's token lifetime. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sandbox/utc_time.h"

namespace sandbox {

struct TokenGrant {
  std::string AccessToken;
  int64_t ExpiresInSeconds = 0;
};

class TokenIssuer {
 public:
  explicit TokenIssuer(int64_t lifetimeSeconds);

  TokenGrant Issue(UtcMillis now);
  // Whether `token` was issued here, has not been revoked and has not expired by `now`.
  bool IsValid(std::string_view token, UtcMillis now) const;
  // Every token issued so far stops being valid.
  void RevokeAll();
  long long IssuedCount() const;

 private:
  std::string NewToken();

  const int64_t lifetimeSeconds_;
  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  std::unordered_map<std::string, UtcMillis> expiresAt_;
  long long issued_ = 0;
};

}  // namespace sandbox
