// THttpClient: HTTP(S) GETs with libcurl over one kept-alive connection. The client holds its
// handles from the first request to its end, so a run of requests to the same host reuses the
// connection (and its TLS session). TLS certificates are verified; only http and https are
// spoken; redirects are followed by the client itself, under the policy of its options; success
// is status 200 only.
//
//   THttpClient client({.ConnectTimeout = 10s, .Timeout = 30s, .MaxBodyBytes = 2 << 20});
//   THttpGetResult r = client.Get(url);     // blocking: run it on a worker thread
//   client.Abort();                         // from any thread: the running request ends at once
//
// One thread at a time calls Get; Abort may come from any thread and stays in force.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>

struct THttpGetResult {
  bool Ok = false;
  long Status = 0;      // the last HTTP status, 0 when no answer came
  QByteArray Body;      // the body of a successful answer, as received
  QString Problem;      // for a failure: what went wrong, in words for the log
};

enum class TRedirectPolicy {
  SameHost,  // another path of the same host, http to https, never back to http
  AnyHost,   // any address, as long as it is http or https
};

struct THttpClientOptions {
  std::chrono::milliseconds ConnectTimeout{0};  // 0: libcurl's own
  std::chrono::milliseconds Timeout{30000};     // the whole request, its redirects included
  size_t MaxBodyBytes = 0;                      // 0: no limit; a longer answer is a failure
  int MaxRedirects = 5;
  TRedirectPolicy Redirects = TRedirectPolicy::SameHost;
  bool AcceptCompressed = true;  // ask for gzip and inflate; off: the body stays as sent
};

class THttpClient {
 public:
  explicit THttpClient(THttpClientOptions options = {});
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  THttpGetResult Get(const QString& url);

  // Ends a running request at once and fails every later one. Thread-safe.
  void Abort();
  bool Aborted() const { return FAborted.load(); }

  // The connections opened so far; a run of requests to one host over a kept-alive connection
  // opens one.
  long ConnectionsOpened() const { return FConnectionsOpened; }

  // What one exchange hands to libcurl's callbacks.
  struct TTransfer;

 private:
  // One exchange without redirects; the curl code of the outcome.
  int Perform(TTransfer& transfer);

  THttpClientOptions FOptions;
  void* FMulti = nullptr;  // CURLM*: keeps the connection between requests
  void* FEasy = nullptr;   // CURL*
  std::atomic<bool> FAborted{false};
  long FConnectionsOpened = 0;
};
