#include "shell/http_get.h"

THttpGetResult HttpGet(const QString& url, std::chrono::milliseconds timeout, int maxRedirects) {
  THttpClientOptions options;
  options.Timeout = timeout;
  options.MaxRedirects = maxRedirects;
  options.Redirects = TRedirectPolicy::SameHost;
  return THttpClient(options).Get(url);
}
