// A loopback HTTP server for tests: the test's own routes, every request recorded, a free port
// chosen by the system. The fixture that holds it calls Start() once its routes are set; the
// destructor stops it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct TStubRequest {
  std::string Method;
  std::string Path;    // without the query
  std::string Target;  // as sent: the path and the query
  std::string Body;
  httplib::Headers Headers;
  httplib::Params Params;
  int RemotePort = 0;

  std::string Header(const std::string& name) const {
    auto it = Headers.find(name);
    return it == Headers.end() ? std::string() : it->second;
  }
};

class THttpStub {
 public:
  using THandler = httplib::Server::Handler;

  THttpStub() = default;
  THttpStub(const THttpStub&) = delete;
  THttpStub& operator=(const THttpStub&) = delete;
  ~THttpStub() { Stop(); }

  // Routes take cpp-httplib's path patterns (regular expressions). Set them before Start().
  THttpStub& Get(const std::string& pattern, THandler handler) {
    FServer.Get(pattern, Recording(std::move(handler)));
    return *this;
  }
  THttpStub& Post(const std::string& pattern, THandler handler) {
    FServer.Post(pattern, Recording(std::move(handler)));
    return *this;
  }

  // For settings of the server beyond the routes (keep-alive, timeouts).
  httplib::Server& Server() { return FServer; }

  // Binds 127.0.0.1 on a free port and serves on a thread of its own. Returns once the accept
  // loop runs: a stop() before that would be lost and leave the loop running for ever.
  void Start() {
    FPort = FServer.bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer.listen_after_bind(); });
    while (!FServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (!FThread.joinable()) return;
    FServer.stop();
    FThread.join();
  }

  int Port() const { return FPort; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(FPort); }
  std::string Url(const std::string& path) const { return Base() + path; }

  // The requests so far, oldest first. A request is recorded before its route answers it.
  std::vector<TStubRequest> Requests() const {
    std::lock_guard lock(FLock);
    return FRequests;
  }
  size_t RequestCount() const {
    std::lock_guard lock(FLock);
    return FRequests.size();
  }
  TStubRequest LastRequest() const {
    std::lock_guard lock(FLock);
    return FRequests.empty() ? TStubRequest() : FRequests.back();
  }
  void ForgetRequests() {
    std::lock_guard lock(FLock);
    FRequests.clear();
  }

 private:
  THandler Recording(THandler handler) {
    return [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(FLock);
        FRequests.push_back({req.method, req.path, req.target, req.body, req.headers, req.params, req.remote_port});
      }
      handler(req, res);
    };
  }

  httplib::Server FServer;
  std::thread FThread;
  int FPort = 0;
  mutable std::mutex FLock;
  std::vector<TStubRequest> FRequests;
};
