// The libcurl transport.
//
// Error steps. Users know the failures of an exchange by the step names of the program's original
// transport, so a curl failure is reported under the step a user would recognise:
//   the URL cannot be split, or its scheme is not http/https           -> "InternetCrackUrl"
//   the easy handle cannot be created, set up or added to the multi     -> "HttpOpenRequest"
//   host or proxy cannot be resolved, connection refused/unreachable,
//   no connection (TCP and TLS handshake) within the time-out, TLS and
//   certificate errors, send errors, a connection closed or the
//   time-out reached before the response headers were complete         -> "HttpSendRequest"
//   an unreadable status line or header block                          -> "HttpQueryInfo"
//   receive errors and the time-out while the body of a 200 comes in,
//   and a body (as sent or inflated) larger than 128 MB                 -> "InternetReadFile"
// (The original transport opened its connection lazily, so a host that cannot be reached showed
// only when the request was sent; "InternetConnect" therefore never names a network failure.)
// The code is the CURLcode ("0x" + hexadecimal, e.g. "0x1C" for a time-out); a multi handle that
// refuses the transfer gives its CURLMcode under "HttpOpenRequest".
//
// Time-out. The time-out is an idle limit, like a socket receive time-out: an attempt fails when
// nothing at all was sent or received for TimeoutSec seconds (waiting for the connection, for the
// response, or between two pieces of the body). The transfer loop keeps the clock itself, so the
// limit holds to about 100 ms; curl's low-speed limit would average the speed over several seconds
// and fire late after a burst. There is no limit on the total duration: a large response that keeps
// flowing is never cut off. The connect time-out is set to the same value. TimeoutSec 0 means no
// time-out.
//
// Connections. Each transport object keeps one curl multi handle for its whole life; its connection
// cache keeps the connections of finished exchanges open, so consecutive calls of one object reuse
// them. DNS results and TLS sessions are shared by all objects of the process through one share
// handle with mutex callbacks. The connection cache itself is deliberately not put in the share:
// curl does not support sharing connections between threads that run transfers at the same time
// (the service components call from worker threads of their own), and doing so crashes.
//
// Status. The exchange stops as soon as the header block of the final response is complete and
// its status is not 200: the body of an error status is never read, so a stalled or endless one
// cannot hold an attempt. The connection is closed then rather than drained.
//
// Size. eBay's largest answer, the whole category tree, is some 6 MB; a body larger than 128 MB,
// as it comes or once inflated, ends the attempt as a read failure as soon as the limit is passed,
// so neither an endless body nor a small gzip bomb can take the process's memory.
//
// Redirects are not followed: a 3xx answer is an HTTP error with its status, so that the header
// lines, which carry the credentials, never go to another host. A proxy is taken from the
// environment (http_proxy, https_proxy, no_proxy) as curl reads it. TLS peers are verified.
//
// Abort. Abort sets a request flag and wakes the multi handle with curl_multi_wakeup; the transfer
// loop then removes the transfer, which closes its connection. The loop also looks at the call's
// abort flag at least every 100 ms, so a set flag ends the call even without Abort.
#include "ebay_curl_http_layer.h"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ebaykit/text_util.h"

namespace {

constexpr const char* kStepCrackUrl = "InternetCrackUrl";
constexpr const char* kStepOpenRequest = "HttpOpenRequest";
constexpr const char* kStepSendRequest = "HttpSendRequest";
constexpr const char* kStepQueryInfo = "HttpQueryInfo";
constexpr const char* kStepReadFile = "InternetReadFile";

constexpr int kPollMs = 100;                       // longest wait before the flags are looked at
constexpr size_t kMaxReserve = size_t{64} << 20;   // a Content-Length is trusted up to this size
constexpr size_t kMaxBody = size_t{128} << 20;     // largest body accepted, as sent or inflated
constexpr size_t kMaxErrorBody = size_t{64} << 10;  // body of an error status kept for the caller
constexpr const char* kBodyTooLarge = "InternetReadFile - the response is larger than 128 MB";

using TClock = std::chrono::steady_clock;

// How far an exchange got; decides the step a failure is reported under.
enum class TPhase { Connecting, Requesting, Reading };

// ---- process-wide curl state ----------------------------------------------------------------

class TCurlGlobal {
 public:
  // Never destroyed: worker threads may still run exchanges while static objects are torn down.
  static TCurlGlobal& Instance() {
    static TCurlGlobal* global = new TCurlGlobal();
    return *global;
  }
  bool Ready() const { return FShare != nullptr; }
  CURLSH* Share() const { return FShare; }

 private:
  TCurlGlobal() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return;
    CURLSH* share = curl_share_init();
    if (!share) return;
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &TCurlGlobal::Lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &TCurlGlobal::Unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    FShare = share;
  }
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<TCurlGlobal*>(self)->FLocks[data].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<TCurlGlobal*>(self)->FLocks[data].unlock();
  }

  std::mutex FLocks[CURL_LOCK_DATA_LAST];
  CURLSH* FShare = nullptr;
};

// ---- owning handles ---------------------------------------------------------------------------

struct TEasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct THeaderListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct TUrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using TEasy = std::unique_ptr<CURL, TEasyCleanup>;
using THeaderList = std::unique_ptr<curl_slist, THeaderListFree>;
using TUrl = std::unique_ptr<CURLU, TUrlCleanup>;

// An easy handle added to a multi handle for the lifetime of this object.
class TAttachedTransfer {
 public:
  TAttachedTransfer(CURLM* multi, CURL* easy)
      : FMulti(multi), FEasy(easy), FCode(curl_multi_add_handle(multi, easy)) {}
  ~TAttachedTransfer() {
    if (FCode == CURLM_OK) curl_multi_remove_handle(FMulti, FEasy);
  }
  TAttachedTransfer(const TAttachedTransfer&) = delete;
  TAttachedTransfer& operator=(const TAttachedTransfer&) = delete;
  CURLMcode Code() const { return FCode; }

 private:
  CURLM* FMulti;
  CURL* FEasy;
  CURLMcode FCode;
};

// ---- small helpers ----------------------------------------------------------------------------

std::string HexCode(long code) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lX", code);
  return text;
}

bool StepFailed(TXenoError& err, const char* step, long code) {
  err.Set(xeHttpLayer, step, HexCode(code));
  return false;
}

const char* StepOfFailure(CURLcode code, TPhase phase) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:  // once connected: a reply without status line
    case CURLE_URL_MALFORMAT:
      return phase == TPhase::Connecting ? kStepCrackUrl : kStepQueryInfo;
    case CURLE_WEIRD_SERVER_REPLY:
      return kStepQueryInfo;
    default:
      break;
  }
  switch (phase) {
    case TPhase::Connecting:
    case TPhase::Requesting:
      return kStepSendRequest;
    case TPhase::Reading:
      return kStepReadFile;
  }
  return kStepSendRequest;
}

void ThrowOnMultiError(CURLMcode code) {
  if (code != CURLM_OK) throw std::runtime_error(curl_multi_strerror(code));
}

// Splits the URL as curl will; only http and https are accepted.
CURLcode CheckUrl(const std::string& url) {
  TUrl parsed(curl_url());
  if (!parsed) return CURLE_OUT_OF_MEMORY;
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK)
    return CURLE_URL_MALFORMAT;
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK)
    return CURLE_URL_MALFORMAT;
  const bool web = xeno::SameText(scheme, "http") || xeno::SameText(scheme, "https");
  curl_free(scheme);
  return web ? CURLE_OK : CURLE_UNSUPPORTED_PROTOCOL;
}

bool HasHeader(const std::vector<std::string>& lines, std::string_view name) {
  return std::any_of(lines.begin(), lines.end(), [name](const std::string& line) {
    const size_t end = line.find_first_of(":;");
    return end != std::string::npos && xeno::SameText(xeno::Trim(line.substr(0, end)), name);
  });
}

// "Accept-Encoding: gzip" in front of the caller's lines, which follow unchanged, and the no-cache
// pragma after them (unless the caller gives a pragma), so that no cache on the way answers for
// eBay. Content-Type and Expect are headers curl would add on its own for a body; they are
// suppressed unless the caller gives them.
CURLcode BuildHeaderList(bool compression, const std::vector<std::string>& lines,
                         THeaderList& list) {
  auto append = [&list](const char* line) {
    curl_slist* head = curl_slist_append(list.get(), line);
    if (head && !list) list.reset(head);
    return head != nullptr;
  };
  bool ok = !compression || append("Accept-Encoding: gzip");
  for (const std::string& line : lines) ok = ok && append(line.c_str());
  if (ok && !HasHeader(lines, "Pragma")) ok = append("Pragma: no-cache");
  if (ok && !HasHeader(lines, "Content-Type")) ok = append("Content-Type:");
  if (ok && !HasHeader(lines, "Expect")) ok = append("Expect:");
  return ok ? CURLE_OK : CURLE_OUT_OF_MEMORY;
}

// ---- gzip ---------------------------------------------------------------------------------------

struct TInflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// The size a gzip trailer announces, when it is plausible for the compressed size.
size_t InflatedSizeHint(const std::string& in) {
  const size_t n = in.size();
  const bool gzip = n >= 18 && static_cast<uint8_t>(in[0]) == 0x1f && static_cast<uint8_t>(in[1]) == 0x8b;
  if (!gzip) return 4 * n;
  const auto byte = [&in](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(in[i])); };
  const size_t announced = byte(n - 4) | byte(n - 3) << 8 | byte(n - 2) << 16 | byte(n - 1) << 24;
  return announced <= std::min(n * 1100, kMaxReserve) ? announced : 4 * n;
}

// Inflates a gzip (or zlib) body, also one of several gzip members, into `out`; false (and `out`
// emptied) as soon as the inflated body would grow beyond kMaxBody.
bool InflateGzip(const std::string& in, std::string& out) {
  out.clear();
  if (in.empty()) return true;  // an empty body stays empty
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) throw std::runtime_error("zlib: cannot inflate");
  std::unique_ptr<z_stream, TInflateEnd> end(&stream);
  out.resize(std::min(InflatedSizeHint(in), kMaxBody) + 1);
  size_t consumed = 0, produced = 0;
  for (;;) {
    if (stream.avail_in == 0 && consumed < in.size()) {
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + consumed));
      stream.avail_in = static_cast<uInt>(std::min<size_t>(in.size() - consumed, UINT_MAX));
      consumed += stream.avail_in;
    }
    if (produced == out.size()) {
      if (produced > kMaxBody) {
        out = std::string();
        return false;
      }
      out.resize(std::min<size_t>(std::max<size_t>(2 * out.size(), 65536), kMaxBody + 1));
    }
    const size_t room = std::min<size_t>(out.size() - produced, UINT_MAX);
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    stream.avail_out = static_cast<uInt>(room);
    const int rc = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    const bool inputLeft = stream.avail_in > 0 || consumed < in.size();
    if (rc == Z_STREAM_END && !inputLeft) break;
    if (rc == Z_STREAM_END) {
      inflateReset(&stream);  // the next gzip member follows
    } else if (rc == Z_BUF_ERROR && !inputLeft) {
      throw std::runtime_error("gzip body is truncated");
    } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
      throw std::runtime_error(std::string("gzip body is corrupt: ") +
                               (stream.msg ? stream.msg : "zlib error"));
    }
  }
  if (produced > kMaxBody) {
    out = std::string();
    return false;
  }
  out.resize(produced);
  return true;
}

// ---- one exchange -------------------------------------------------------------------------------

// What an attempt learns from the transfer; the callbacks of curl write it.
struct TExchange {
  CURL* Easy = nullptr;
  std::string* Body = nullptr;  // the response stream of the transport
  std::string* ErrorBody = nullptr;  // where the body of an error status goes; null: not read
  std::string Compressed;       // a gzip body as it came
  TPhase Phase = TPhase::Connecting;
  long Status = 0;  // of the final response, once its header block is complete
  int RetryAfter = -1;  // its Retry-After in seconds; -1: none, or a date
  bool TooLarge = false;  // the body passed kMaxBody; the transfer was stopped
  bool EncodingSeen = false;
  bool Gzip = false;  // Content-Encoding is exactly "gzip"
  curl_off_t Sent = 0, Received = 0;
  TClock::time_point LastActivity = TClock::now();
  std::exception_ptr Failure;  // thrown inside a callback; rethrown after the transfer

  bool ReadingErrorBody() const { return Status != 200 && ErrorBody != nullptr; }
  std::string& Target() { return Gzip ? Compressed : ReadingErrorBody() ? *ErrorBody : *Body; }

  // false when the transfer is to stop here.
  bool TakeHeaderLine(std::string_view line) {
    LastActivity = TClock::now();
    if (Phase == TPhase::Reading) return true;  // trailers after the body
    if (line.starts_with("HTTP/")) {            // a status line: a new header block begins
      EncodingSeen = Gzip = false;
      RetryAfter = -1;
      return true;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return !xeno::Trim(line).empty() || EndOfHeaders();
    if (xeno::SameText(xeno::Trim(line.substr(0, colon)), "Retry-After")) ReadRetryAfter(xeno::TrimView(line.substr(colon + 1)));
    if (!EncodingSeen && xeno::SameText(xeno::Trim(line.substr(0, colon)), "Content-Encoding")) {
      EncodingSeen = true;
      Gzip = xeno::Trim(line.substr(colon + 1)) == "gzip";
    }
    return true;
  }

  // Delay-seconds only; an HTTP date is left unread.
  void ReadRetryAfter(std::string_view value) {
    int seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    RetryAfter = ec == std::errc() && end == value.data() + value.size() && seconds >= 0 ? seconds : -1;
  }

  // false when the final status is known and not 200, or its body announces itself too large.
  bool EndOfHeaders() {
    long code = 0;
    curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200) return true;  // an interim response; the final one follows
    Status = code;
    Phase = TPhase::Reading;
    if (Status != 200) return ErrorBody != nullptr;
    curl_off_t length = -1;
    if (curl_easy_getinfo(Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
      return true;
    if (static_cast<uint64_t>(length) > kMaxBody) {
      TooLarge = true;
      return false;
    }
    Target().reserve(std::min(static_cast<size_t>(length), kMaxReserve));
    return true;
  }

  // false when the body would grow beyond kMaxBody.
  bool TakeBody(const char* data, size_t size) {
    std::string& target = Target();
    if (ReadingErrorBody()) {  // only what fits is kept; the status decides the outcome anyway
      target.append(data, std::min(size, kMaxErrorBody - std::min(kMaxErrorBody, target.size())));
      return target.size() < kMaxErrorBody;
    }
    if (size > kMaxBody - target.size()) {
      TooLarge = true;
      target = std::string();
      return false;
    }
    target.append(data, size);
    return true;
  }
};

int OnConnected(void* exchange, char*, char*, int, int) {
  static_cast<TExchange*>(exchange)->Phase = TPhase::Requesting;
  return CURL_PREREQFUNC_OK;
}

size_t OnHeader(char* data, size_t size, size_t count, void* exchange) {
  auto* ex = static_cast<TExchange*>(exchange);
  try {
    if (!ex->TakeHeaderLine(std::string_view(data, size * count))) return 0;
  } catch (...) {
    ex->Failure = std::current_exception();
    return 0;
  }
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* exchange) {
  auto* ex = static_cast<TExchange*>(exchange);
  ex->LastActivity = TClock::now();
  if (ex->Status != 200 && !ex->ErrorBody) return 0;  // not reached: the headers end the transfer
  try {
    if (!ex->TakeBody(data, size * count)) return 0;
  } catch (...) {
    ex->Failure = std::current_exception();
    return 0;
  }
  return size * count;
}

int OnProgress(void* exchange, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto* ex = static_cast<TExchange*>(exchange);
  if (sent != ex->Sent || received != ex->Received) {
    ex->Sent = sent;
    ex->Received = received;
    ex->LastActivity = TClock::now();
  }
  return 0;
}

// Sets options one after the other until one fails.
class TOptionSetter {
 public:
  explicit TOptionSetter(CURL* easy) : FEasy(easy) {}
  template <typename T>
  TOptionSetter& operator()(CURLoption option, T value) {
    if (FResult == CURLE_OK) FResult = curl_easy_setopt(FEasy, option, value);
    return *this;
  }
  CURLcode Result() const { return FResult; }

 private:
  CURL* FEasy;
  CURLcode FResult = CURLE_OK;
};

void SetMethod(TOptionSetter& set, const std::string& method, const std::string& body) {
  if (method == "GET" && body.empty()) {
    set(CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_POSTFIELDS, body.data());
    if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

CURLcode SetRequestOptions(CURL* easy, const std::string& url, const std::string& method,
                           const std::string& body, uint16_t timeoutSec, curl_slist* headers,
                           TExchange& ex) {
  TOptionSetter set(easy);
  set(CURLOPT_URL, url.c_str())(CURLOPT_PATH_AS_IS, 1L)(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_SHARE, TCurlGlobal::Instance().Share())(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_USERAGENT, TeBayCurlHTTPLayer::UserAgent)(CURLOPT_HTTPHEADER, headers);
  set(CURLOPT_PREREQFUNCTION, &OnConnected)(CURLOPT_PREREQDATA, &ex);
  set(CURLOPT_HEADERFUNCTION, &OnHeader)(CURLOPT_HEADERDATA, &ex);
  set(CURLOPT_WRITEFUNCTION, &OnBody)(CURLOPT_WRITEDATA, &ex);
  set(CURLOPT_XFERINFOFUNCTION, &OnProgress)(CURLOPT_XFERINFODATA, &ex)(CURLOPT_NOPROGRESS, 0L);
  if (timeoutSec > 0) set(CURLOPT_CONNECTTIMEOUT_MS, 1000L * timeoutSec);
  SetMethod(set, method, body);
  return set.Result();
}

bool BodyTooLarge(TXenoError& err) {
  err.Set(xeHttpLayer, kBodyTooLarge, HexCode(CURLE_FILESIZE_EXCEEDED));
  return false;
}

std::optional<CURLcode> FinishedResult(CURLM* multi, CURL* easy) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left))
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) return message->data.result;
  return std::nullopt;
}

// A damaged error body is dropped; the status alone then describes the failure.
void InflateErrorBody(TExchange& ex) {
  try {
    if (!InflateGzip(ex.Compressed, *ex.ErrorBody)) ex.ErrorBody->clear();
  } catch (const std::exception&) {
    ex.ErrorBody->clear();
  }
}

// Judges a finished transfer: the status, the failure step, the inflation of a gzip body.
bool FinishAttempt(TExchange& ex, CURLcode rc, TXenoError& err, TXenoAbortFlag* abort) {
  if (ex.Phase == TPhase::Reading && ex.Status != 200) {
    if (ex.ReadingErrorBody() && ex.Gzip) InflateErrorBody(ex);
    err.Set(xeHttp, "HTTP Response Code", std::to_string(ex.Status));
    return false;
  }
  if (ex.TooLarge) return BodyTooLarge(err);
  if (rc != CURLE_OK) return StepFailed(err, StepOfFailure(rc, ex.Phase), rc);
  if (ex.Phase != TPhase::Reading) return StepFailed(err, kStepQueryInfo, CURLE_WEIRD_SERVER_REPLY);
  if (ex.Gzip) {
    const bool inflated = InflateGzip(ex.Compressed, *ex.Body);
    ex.Compressed = std::string();
    if (!inflated) return BodyTooLarge(err);
  }
  if (XenoAborted(abort)) return false;
  err.Clear();
  return true;
}

}  // namespace

// ---- the transport --------------------------------------------------------------------------------

struct TeBayCurlHTTPLayer::TMulti {
  CURLM* Handle = nullptr;
  std::atomic<bool> AbortRequested{false};

  TMulti() {
    TCurlGlobal::Instance();  // curl is initialised before the first handle
    Handle = curl_multi_init();
  }
  ~TMulti() {
    if (Handle) curl_multi_cleanup(Handle);
  }

  // Runs the attached transfer until it ends, the idle time-out passes or an abort comes.
  CURLcode Run(TExchange& ex, uint16_t timeoutSec, TXenoAbortFlag* abort, bool& aborted) {
    const auto idleLimit = std::chrono::seconds(timeoutSec);
    ex.LastActivity = TClock::now();
    for (;;) {
      if (XenoAborted(abort)) {
        aborted = true;
        return CURLE_ABORTED_BY_CALLBACK;
      }
      if (AbortRequested.load()) return CURLE_ABORTED_BY_CALLBACK;
      int running = 0;
      ThrowOnMultiError(curl_multi_perform(Handle, &running));
      if (std::optional<CURLcode> result = FinishedResult(Handle, ex.Easy)) return *result;
      if (timeoutSec > 0 && TClock::now() - ex.LastActivity >= idleLimit)
        return CURLE_OPERATION_TIMEDOUT;
      ThrowOnMultiError(curl_multi_poll(Handle, nullptr, 0, kPollMs, nullptr));
    }
  }
};

TeBayCurlHTTPLayer::TeBayCurlHTTPLayer() : FMulti(std::make_unique<TMulti>()) {}

TeBayCurlHTTPLayer::~TeBayCurlHTTPLayer() = default;

bool TeBayCurlHTTPLayer::Call(const std::string& url, const std::string& method,
                              bool compression, uint16_t timeoutSec, uint16_t maxRetries,
                              TXenoError& err, TXenoAbortFlag* abort) {
  uint16_t counter = maxRetries;  // 0 wraps: 65,536 attempts
  bool ok = false;
  do {
    --counter;
    ok = Attempt(url, method, compression, timeoutSec, err, abort);
  } while (!ok && counter != 0 && !XenoAborted(abort));
  return ok;
}

void TeBayCurlHTTPLayer::Abort() {
  FMulti->AbortRequested.store(true);
  if (FMulti->Handle) curl_multi_wakeup(FMulti->Handle);
}

bool TeBayCurlHTTPLayer::Attempt(const std::string& url, const std::string& method,
                                 bool compression, uint16_t timeoutSec, TXenoError& err,
                                 TXenoAbortFlag* abort) {
  FMulti->AbortRequested.store(false);
  FResponseStream.clear();
  FErrorStream.clear();
  FRetryAfter = -1;
  err.Set(xeHttpLayer);
  bool ok = false;
  try {
    ok = RunAttempt(url, method, compression, timeoutSec, err, abort);
  } catch (const std::exception& e) {
    err.Set(xeHttpLayer, e.what());
  } catch (...) {
    err.Set(xeHttpLayer, "unknown exception");
  }
  if (!ok) std::string().swap(FResponseStream);  // a failed attempt leaves no partial body behind
  return ok;
}

bool TeBayCurlHTTPLayer::RunAttempt(const std::string& url, const std::string& method,
                                    bool compression, uint16_t timeoutSec, TXenoError& err,
                                    TXenoAbortFlag* abort) {
  if (XenoAborted(abort)) return false;
  if (!TCurlGlobal::Instance().Ready() || !FMulti->Handle) return false;  // entry 6 alone
  if (CURLcode rc = CheckUrl(url)) return StepFailed(err, kStepCrackUrl, rc);
  if (XenoAborted(abort)) return false;

  TExchange ex;
  THeaderList headers;
  TEasy easy(curl_easy_init());
  if (!easy) return StepFailed(err, kStepOpenRequest, CURLE_OUT_OF_MEMORY);
  ex.Easy = easy.get();
  ex.Body = &FResponseStream;
  if (FReadErrorBody) ex.ErrorBody = &FErrorStream;
  CURLcode rc = BuildHeaderList(compression, FRequestHeaders, headers);
  if (rc == CURLE_OK)
    rc = SetRequestOptions(easy.get(), url, method, FRequestStream, timeoutSec, headers.get(), ex);
  if (rc != CURLE_OK) return StepFailed(err, kStepOpenRequest, rc);
  TAttachedTransfer transfer(FMulti->Handle, easy.get());
  if (transfer.Code() != CURLM_OK) return StepFailed(err, kStepOpenRequest, transfer.Code());
  if (XenoAborted(abort)) return false;

  bool aborted = false;
  rc = FMulti->Run(ex, timeoutSec, abort, aborted);
  FRetryAfter = ex.RetryAfter;
  if (ex.Failure) std::rethrow_exception(ex.Failure);
  if (aborted || XenoAborted(abort)) return false;
  return FinishAttempt(ex, rc, err, abort);
}
