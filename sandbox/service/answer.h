// What an endpoint answers, before transport encoding and body faults.
#pragma once

#include <string>

namespace sandbox {

inline constexpr const char* kXmlContentType = "text/xml;charset=UTF-8";

struct Answer {
  int Status = 200;
  std::string ContentType = kXmlContentType;
  std::string Body;
  // An XML or JSON document: only documents are compressed and cut short by the invalid-document
  // fault; pictures and plain texts travel as they are.
  bool IsDocument = true;
};

}  // namespace sandbox
