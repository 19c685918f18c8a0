/*
 * Finds the socket of a request's connection by scanning the process's descriptors under
 * /proc/self/fd. For each it reads the local and peer addresses as text and port and compares them
 * with the addresses the HTTP library recorded on the request. The one that matches is shut down
 * in both directions. Without a readable /proc/self/fd nothing is found.
 */
#include "sandbox/service/connection_closer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace sandbox {
namespace {

struct Endpoint {
  std::string Address;
  int Port = -1;
  // Two endpoints are equal only when both the address text and the port match.
  bool operator==(const Endpoint&) const = default;
};

std::optional<Endpoint> EndpointOf(const sockaddr_storage& address) {
  // INET6_ADDRSTRLEN fits the longest IPv6 text and so any IPv4 text as well.
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    // The match relies on the library writing the request's address in the same text form
    // inet_ntop gives.
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    return Endpoint{text, ntohs(in.sin_port)};
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    return Endpoint{text, ntohs(in6.sin6_port)};
  }
  // Other families, such as local sockets, give nothing and are never matched.
  return std::nullopt;
}

// Both ends of a connected socket; nothing for other file descriptors.
std::optional<std::pair<Endpoint, Endpoint>> EndsOf(int fd) {
  sockaddr_storage local{}, peer{};
  socklen_t localSize = sizeof local, peerSize = sizeof peer;
  // Descriptors that are not sockets fail getsockname, and listening sockets fail getpeername;
  // both are skipped.
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return std::nullopt;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) return std::nullopt;
  const auto localEnd = EndpointOf(local), peerEnd = EndpointOf(peer);
  if (!localEnd || !peerEnd) return std::nullopt;
  return std::make_pair(*localEnd, *peerEnd);
}

}  // namespace

bool CloseClientConnection(const httplib::Request& request) {
  const Endpoint local{request.local_addr, request.local_port};
  const Endpoint remote{request.remote_addr, request.remote_port};
  std::error_code error;
  // With the error_code overload an unreadable directory gives no entries instead of an exception,
  // and the function returns false.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const std::string name = entry.path().filename().string();
    int fd = -1;
    // Entries whose names are not whole numbers are skipped.
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    const auto ends = EndsOf(fd);
    // shutdown, not close: the descriptor stays open and owned by the library, and only the first
    // match is acted on.
    if (ends && ends->first == local && ends->second == remote) return shutdown(fd, SHUT_RDWR) == 0;
  }
  return false;
}

}  // namespace sandbox
