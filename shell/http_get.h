// One HTTP(S) GET with libcurl for small files of the maker's server (the version file): a total
// time limit, TLS certificates verified, redirects followed only within the same host (and never
// from https to http), success only on status 200. Blocking; run it on a worker thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

struct THttpGetResult {
  bool Ok = false;
  long Status = 0;      // the last HTTP status, 0 when no answer came
  QByteArray Body;      // the body of a successful answer
  QString Problem;      // for a failure: what went wrong, in words for the log
};

THttpGetResult HttpGet(const QString& url, std::chrono::milliseconds timeout, int maxRedirects = 5);
