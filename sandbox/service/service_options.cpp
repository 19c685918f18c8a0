/*
 * Supplies the default update-file version from a build macro and decides whether a host text
 * names the local machine.
 */
#include "sandbox/service/service_options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace sandbox {

std::string DefaultPadVersion() { return VIRELO_PROGRAM_VERSION; }

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace sandbox
