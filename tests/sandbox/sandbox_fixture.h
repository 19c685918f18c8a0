// A sandbox service on a free loopback port, and the clients the tests talk to it with: the kit's
// Finding and Trading components (as the program uses them) and plain HTTP for the raw checks.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <optional>
#include <string>

#include "ebaykit/ebay_finding.h"
#include "ebaykit/ebay_trading.h"
#include "sandbox/service/pad_document.h"
#include "sandbox/service/sandbox_service.h"

namespace sandbox::testing {

// Small enough to start in a blink.
inline ServiceOptions SmallOptions() {
  ServiceOptions options;
  options.Listings = 300;
  options.Categories = 200;
  return options;
}

inline void ConfigureSession(TeBaySession& session, const std::string& base,
                             const SandboxCredentials& keys = DefaultCredentials()) {
  session.SetAppID(keys.AppID);
  session.SetDevID(keys.DevID);
  session.SetCertID(keys.CertID);
  session.SetToken(keys.Token);
  session.SetGlobalID("EBAY-DE");
  session.SetSiteID(77);
  session.SetFindingUrl(base + "/services/search/FindingService/v1");
  session.SetTradingUrl(base + "/ws/api.dll");
  session.SetEPSURL(base + "/ws/eBayISAPI.dll?EpsBasicApp");
}

// One attempt per call, so that an injected fault is not retried away.
template <class TComponent>
void PointAt(TComponent& component, const SandboxService& service) {
  ConfigureSession(*component.Session(), service.BaseUrl());
  component.HTTP()->SetRetries(1);
  component.HTTP()->SetTimeOut(30);
}

struct SandboxTest : ::testing::Test {
  explicit SandboxTest(ServiceOptions options = SmallOptions()) : service(std::move(options)) { service.Start(); }

  httplib::Client Raw() const {
    httplib::Client client("127.0.0.1", service.Port());
    client.set_decompress(false);
    return client;
  }

  SandboxService service;
};

// A findItemsAdvanced request as the program starts it: both output selectors, page 1.
inline TeBayF_FindItemsAdvancedRequest* NewSearch(TeBayFinding& finding, int entriesPerPage = 100) {
  auto* request = finding.findItemsAdvanced().Request();
  request->Clear();
  request->outputSelector()->New()->SetValue("SellerInfo");
  request->outputSelector()->New()->SetValue("StoreInfo");
  request->paginationInput()->entriesPerPage()->SetValue(entriesPerPage);
  request->paginationInput()->pageNumber()->SetValue(1);
  return request;
}

inline void AddFilter(TeBayF_FindItemsAdvancedRequest& request, const std::string& name,
                      std::initializer_list<std::string> values) {
  TeBayF_ItemFilter* filter = request.itemFilter()->New();
  filter->_name()->SetValue(name);
  for (const std::string& value : values) filter->value()->New()->SetValue(value);
}

inline httplib::Headers FindingHeaders(const std::string& operation = "findItemsAdvanced",
                                       const std::string& appId = DefaultCredentials().AppID,
                                       const std::string& version = "1.13.0",
                                       const std::string& globalId = "EBAY-DE") {
  return {{"X-EBAY-SOA-OPERATION-NAME", operation},
          {"X-EBAY-SOA-SECURITY-APPNAME", appId},
          {"X-EBAY-SOA-SERVICE-VERSION", version},
          {"X-EBAY-SOA-GLOBAL-ID", globalId}};
}

inline const char* kSmallSearch =
    R"(<?xml version="1.0" encoding="UTF-8"?><findItemsAdvancedRequest )"
    R"(xmlns="http://www.ebay.com/marketplace/search/v1/services"><paginationInput>)"
    R"(<entriesPerPage>3</entriesPerPage><pageNumber>1</pageNumber></paginationInput></findItemsAdvancedRequest>)";

// The bytes a gzip stream inflates to; nothing when it does not inflate.
inline std::optional<std::string> Gunzip(const std::string& gzip) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  stream.avail_in = static_cast<uInt>(gzip.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// One TCP connection spoken to by hand, for what an HTTP client library hides: several requests
// on one connection, an answer that never comes, a body shorter than announced.
class RawConnection {
 public:
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  int Fd() const { return fd_; }

  void Send(const std::string& request) const { ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL); }

  // Everything up to the end of the headers, then the announced body or what arrives of it
  // before the connection closes.
  struct Reply {
    std::string Head;
    size_t Announced = 0;
    std::string Body;
    bool Closed = false;  // the connection closed before the announced body was complete
  };
  Reply Receive() {
    Reply reply;
    size_t end;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
      if (!Fill()) return Close(reply);
    reply.Head = buffer_.substr(0, end + 4);
    buffer_.erase(0, end + 4);
    const size_t length = reply.Head.find("Content-Length: ");
    if (length != std::string::npos) reply.Announced = std::stoul(reply.Head.substr(length + 16));
    while (buffer_.size() < reply.Announced)
      if (!Fill()) return Close(reply);
    reply.Body = buffer_.substr(0, reply.Announced);
    buffer_.erase(0, reply.Announced);
    return reply;
  }

 private:
  bool Fill() {
    char chunk[4096];
    const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
  Reply& Close(Reply& reply) {
    reply.Closed = true;
    reply.Body = buffer_;
    buffer_.clear();
    return reply;
  }

  int fd_;
  bool connected_ = false;
  std::string buffer_;
};

inline std::string GetRequest(const std::string& path, const std::string& extraHeaders = {}) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

}  // namespace sandbox::testing
