/*
 * Performs GETs through one libcurl easy handle driven by a multi handle, both kept for the life
 * of the client so that later requests can reuse the connection. Get sets the options of each hop,
 * lets Perform run it, and follows redirects itself after checking them with AllowedRedirect, all
 * within one overall deadline. Perform waits in curl_multi_poll, which Abort can wake, and the
 * progress callback ends a transfer once the atomic abort flag is set. Collect gathers the body
 * through the TTransfer of the hop and enforces the byte limit.
 */
#include "shell/http_client.h"

#include <curl/curl.h>

#include <QUrl>

namespace {

// libcurl's global setup runs once per process, on the first client; a failure leaves every later
// client without handles.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// AnyHost accepts any http or https target. SameHost also needs the same host, compared without
// case, and either an https target or an http source, so http to https passes while https to http
// is refused.
bool AllowedRedirect(TRedirectPolicy policy, const QUrl& from, const QUrl& to) {
  if (!to.isValid()) return false;
  const QString scheme = to.scheme().toLower();
  const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
  if (!web) return false;
  if (policy == TRedirectPolicy::AnyHost) return true;
  if (to.host().compare(from.host(), Qt::CaseInsensitive) != 0) return false;
  return scheme == QLatin1String("https") || from.scheme().toLower() == QLatin1String("http");
}

}  // namespace

// The context of one hop, handed to both callbacks; it lives on the stack of Get for that hop.
struct THttpClient::TTransfer {
  const THttpClient* Client = nullptr;
  QByteArray* Body = nullptr;
  size_t Limit = 0;
  bool TooLarge = false;
};

namespace {

size_t Collect(char* data, size_t size, size_t count, void* context) {
  auto* t = static_cast<THttpClient::TTransfer*>(context);
  const size_t bytes = size * count;
  // The limit counts all bytes so far: with 1000 allowed and 900 received, a chunk of 200 is
  // refused.
  if (t->Limit > 0 && static_cast<size_t>(t->Body->size()) + bytes > t->Limit) {
    t->TooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  t->Body->append(data, static_cast<qsizetype>(bytes));
  return bytes;
}

int Progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl abort the transfer, so Abort ends it at the next progress call.
  return static_cast<THttpClient::TTransfer*>(context)->Client->Aborted() ? 1 : 0;
}

}  // namespace

// When curl could not be initialised, both handles stay null and Get reports this.
THttpClient::THttpClient(THttpClientOptions options) : FOptions(options) {
  if (!CurlReady()) return;
  FMulti = curl_multi_init();
  FEasy = curl_easy_init();
}

THttpClient::~THttpClient() {
  if (FEasy) curl_easy_cleanup(static_cast<CURL*>(FEasy));
  if (FMulti) curl_multi_cleanup(static_cast<CURLM*>(FMulti));
}

void THttpClient::Abort() {
  FAborted = true;
  // Wakes curl_multi_poll, so that Perform sees the flag without waiting for its second to pass.
  if (FMulti) curl_multi_wakeup(static_cast<CURLM*>(FMulti));
}

// Drives the multi handle instead of a blocking easy perform, so that the wait can be interrupted.
int THttpClient::Perform(TTransfer& transfer) {
  auto* multi = static_cast<CURLM*>(FMulti);
  auto* easy = static_cast<CURL*>(FEasy);
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode outcome = CURLE_OK;
  for (bool done = false; !done;) {
    if (Aborted()) {
      outcome = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      outcome = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    // Drains every queued message and looks only for the completion of this client's handle.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        outcome = message->data.result;
        done = true;
      }
    // Sleeps until the socket is ready, a time-out of libcurl's is due, or Abort wakes it.
    if (!done && running > 0) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    else if (!done) {
      // Nothing runs and no completion was reported, so the loop would never end.
      outcome = CURLE_FAILED_INIT;
      break;
    }
  }
  // Removing the handle ends the hop; the connection stays with the multi handle for the next
  // request.
  curl_multi_remove_handle(multi, easy);
  long opened = 0;
  // Adds the connections this hop had to open; a reused connection adds none.
  if (curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &opened) == CURLE_OK) FConnectionsOpened += opened;
  // Checked before the outcome, because Collect's refusal shows up as a write error and should be
  // reported as the size limit.
  if (transfer.TooLarge) return CURLE_FILESIZE_EXCEEDED;
  return outcome;
}

THttpGetResult THttpClient::Get(const QString& url) {
  THttpGetResult result;
  if (!FMulti || !FEasy) {
    result.Problem = QStringLiteral("libcurl could not be initialised");
    return result;
  }
  // One deadline covers every redirect; each hop gets only the time that is left.
  const auto deadline = std::chrono::steady_clock::now() + FOptions.Timeout;
  QUrl current(url);
  for (int redirects = 0;; ++redirects) {
    if (Aborted()) {
      result.Problem = QStringLiteral("aborted");
      return result;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.Problem = QStringLiteral("time-out");
      return result;
    }
    result.Body.clear();
    result.Status = 0;
    TTransfer transfer{this, &result.Body, FOptions.MaxBodyBytes, false};
    const QByteArray address = current.toEncoded();
    CURL* c = static_cast<CURL*>(FEasy);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl follows nothing itself, so each redirect passes AllowedRedirect and the counter.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(FOptions.ConnectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty string asks for every encoding libcurl can decode; a null pointer turns decoding
    // off.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, FOptions.AcceptCompressed ? "" : nullptr);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(FOptions.MaxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Virelo");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    const auto code = static_cast<CURLcode>(Perform(transfer));
    if (code != CURLE_OK) {
      result.Problem = code == CURLE_FILESIZE_EXCEEDED
                           ? QStringLiteral("the answer is larger than %1 bytes").arg(FOptions.MaxBodyBytes)
                       : code == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("aborted")
                                                           : QString::fromUtf8(curl_easy_strerror(code));
      result.Body.clear();
      return result;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.Status);
    // Only 200 counts as success; any other 2xx status is reported as a failure.
    if (result.Status == 200) {
      result.Ok = true;
      return result;
    }
    char* location = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
    result.Body.clear();
    // A status outside 3xx, or a 3xx without a target, ends the request with its status.
    if (result.Status / 100 != 3 || !location) {
      result.Problem = QStringLiteral("HTTP status %1").arg(result.Status);
      return result;
    }
    const QUrl target = QUrl::fromEncoded(QByteArray(location));
    // The counter starts at zero, so 5 allows five redirects and refuses the sixth, and 0 refuses
    // every redirect.
    if (redirects >= FOptions.MaxRedirects || !AllowedRedirect(FOptions.Redirects, current, target)) {
      result.Problem = QStringLiteral("redirect to %1 refused").arg(target.toString());
      return result;
    }
    current = target;
  }
}
