/*
 * Creates random access tokens and keeps each one's expiry instant in a map guarded by one mutex,
 * which every public method locks.
 */
#include "sandbox/service/token_issuer.h"

namespace sandbox {
namespace {

// Prefix of eBay's OAuth tokens; the rest is random.
constexpr std::string_view kTokenPrefix = "v^1.1#i^1#p^1#r^0#I^3#f^0#t^";
constexpr int kRandomCharacters = 72;

}  // namespace

TokenIssuer::TokenIssuer(int64_t lifetimeSeconds)
    : lifetimeSeconds_(lifetimeSeconds), random_(std::random_device{}()) {}

std::string TokenIssuer::NewToken() {
  static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string token(kTokenPrefix);
  // 64 divides the generator's 2^64 range, so each of the 64 characters is equally likely.
  for (int i = 0; i < kRandomCharacters; ++i) token += kCharacters[random_() % 64];
  return token;
}

TokenGrant TokenIssuer::Issue(UtcMillis now) {
  std::lock_guard lock(mutex_);
  // Dropping expired entries on each issue keeps the map to live tokens; "<=" mirrors IsValid's
  // "now <", so an entry goes exactly when its token stops being valid.
  std::erase_if(expiresAt_, [now](const auto& entry) { return entry.second <= now; });
  std::string token = NewToken();
  // e.g. a lifetime of 7200 seconds gives now + 7,200,000 ms.
  expiresAt_[token] = now + lifetimeSeconds_ * kSecond;
  ++issued_;
  return {std::move(token), lifetimeSeconds_};
}

bool TokenIssuer::IsValid(std::string_view token, UtcMillis now) const {
  std::lock_guard lock(mutex_);
  const auto found = expiresAt_.find(std::string(token));
  return found != expiresAt_.end() && now < found->second;
}

void TokenIssuer::RevokeAll() {
  std::lock_guard lock(mutex_);
  expiresAt_.clear();
}

long long TokenIssuer::IssuedCount() const {
  std::lock_guard lock(mutex_);
  return issued_;
}

}  // namespace sandbox
