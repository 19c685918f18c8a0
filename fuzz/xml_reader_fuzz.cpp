// Feeds arbitrary bytes to the response reader, as a Finding search page and as a Trading
// category tree. A refused document is the reader's normal answer; anything else the sanitizers
// or libFuzzer notice (crash, leak, undefined behaviour, hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ebaykit/generated/eBayFindingAPI.h"
#include "ebaykit/generated/eBayTradingAPI.h"
#include "ebaykit/xeno_debug.h"
#include "ebaykit/xeno_xml.h"

namespace {

void ReadInto(TXWSDLClass& response, std::string_view bytes) {
  try {
    TXenoXml().XMLStreamToXWSDLObject(&response, bytes, nullptr);
  } catch (const EXenoXmlError&) {
  } catch (const EXWSDLError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One diagnostic line per undeclared element would drown the fuzzer's own output.
  static const bool quiet = [] {
    XenoSetDebugSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TeBayF_FindItemsAdvancedResponse page;
  ReadInto(page, bytes);
  TeBayT_GetCategoriesResponse categories;
  ReadInto(categories, bytes);
  return 0;
}
