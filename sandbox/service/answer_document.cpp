#include "sandbox/service/answer_document.h"

#include "ebaykit/xeno_xml.h"

namespace sandbox {

std::string WriteAnswerDocument(const TXWSDLClass& response, const std::string& root, const char* ns) {
  // The kit declares a namespace on every child of the root when the root has none; written
  // without one, the whole tree is in no namespace until the root declares the default.
  std::string document;
  TXenoXml().XWSDLObjectToXMLStream(&response, document, root, "", "UTF-8", false);
  const std::string startTag = "<" + root;
  const size_t start = document.find(startTag);
  if (start != std::string::npos) document.insert(start + startTag.size(), " xmlns=\"" + std::string(ns) + "\"");
  return document;
}

}  // namespace sandbox
