#include "shell/http_get.h"

#include <curl/curl.h>

#include <QUrl>
#include <memory>

namespace {

bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

size_t Collect(char* data, size_t size, size_t count, void* body) {
  static_cast<QByteArray*>(body)->append(data, static_cast<qsizetype>(size * count));
  return size * count;
}

// A redirect may go to another path of the same host, and from http to https, but nowhere else.
bool AllowedRedirect(const QUrl& from, const QUrl& to) {
  if (!to.isValid() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0) return false;
  const QString scheme = to.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  return scheme == QLatin1String("http") && from.scheme().toLower() == QLatin1String("http");
}

}  // namespace

THttpGetResult HttpGet(const QString& url, std::chrono::milliseconds timeout, int maxRedirects) {
  THttpGetResult result;
  if (!CurlReady()) {
    result.Problem = QStringLiteral("libcurl could not be initialised");
    return result;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    result.Problem = QStringLiteral("libcurl could not be initialised");
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  QUrl current(url);
  for (int redirects = 0;; ++redirects) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.Problem = QStringLiteral("time-out");
      return result;
    }
    result.Body.clear();
    const QByteArray address = current.toEncoded();
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Virelo");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.Body);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
      result.Problem = QString::fromUtf8(curl_easy_strerror(code));
      result.Body.clear();
      return result;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    if (result.Status == 200) {
      result.Ok = true;
      return result;
    }
    char* location = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
    result.Body.clear();
    if (result.Status / 100 != 3 || !location) {
      result.Problem = QStringLiteral("HTTP status %1").arg(result.Status);
      return result;
    }
    const QUrl target = QUrl::fromEncoded(QByteArray(location));
    if (redirects >= maxRedirects || !AllowedRedirect(current, target)) {
      result.Problem = QStringLiteral("redirect to %1 refused").arg(target.toString());
      return result;
    }
    current = target;
  }
}
