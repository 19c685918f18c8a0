// gzip streams (RFC 1952) for answers to clients that send "Accept-Encoding: gzip".
#pragma once

#include <string>
#include <string_view>

namespace sandbox {

std::string GzipCompress(std::string_view data);

// Whether an Accept-Encoding header value admits gzip ("gzip", "gzip, deflate", "br;q=1, gzip").
bool AcceptsGzip(std::string_view acceptEncoding);

}  // namespace sandbox
