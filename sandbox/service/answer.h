// What an endpoint answers, before transport encoding and body faults.
#pragma once

#include <string>

namespace sandbox {

inline constexpr const char* kXmlContentType = "text/xml;charset=UTF-8";

struct Answer {
  int Status = 200;
  std::string ContentType = kXmlContentType;
  std::string Body;
  bool IsXml = true;  // only XML answers are compressed and cut into invalid XML
};

}  // namespace sandbox
