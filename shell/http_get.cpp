/*
 * Runs a single GET through a fresh client, limited to the same host; its connection ends with the
 * call.
 */
#include "shell/http_get.h"

THttpGetResult HttpGet(const QString& url, std::chrono::milliseconds timeout, size_t maxBodyBytes, int maxRedirects) {
  THttpClientOptions options;
  options.MaxBodyBytes = maxBodyBytes;
  options.Timeout = timeout;
  options.MaxRedirects = maxRedirects;
  options.Redirects = TRedirectPolicy::SameHost;
  return THttpClient(options).Get(url);
}
