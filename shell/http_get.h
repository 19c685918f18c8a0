// One HTTP(S) GET with libcurl for small files of the maker's server (the version file): a total
// time limit, TLS certificates verified, redirects followed only within the same host (and never
// from https to http), success only on status 200. Blocking; run it on a worker thread.
#pragma once

#include <chrono>

#include "shell/http_client.h"

// `maxBodyBytes` limits the body after decoding (gzip inflated); a longer one is a failure.
THttpGetResult HttpGet(const QString& url, std::chrono::milliseconds timeout, size_t maxBodyBytes, int maxRedirects = 5);
