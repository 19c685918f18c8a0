/*
 * Builds the update file from one fixed XML template with three inserted values: the escaped
 * version, and the month, day and year cut out of the ISO UTC text of the release time. EscapeXml
 * replaces the four characters that could end or confuse element text.
 */
#include "sandbox/service/pad_document.h"

namespace sandbox {

std::string EscapeXml(const std::string& text) {
  std::string out;
  // The output is at least as long as the input, so the reserve saves early regrowth.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // Apostrophes and UTF-8 bytes pass through unchanged, which suffices inside element text.
      default: out += c;
    }
  }
  return out;
}

std::string PadDocument(const std::string& version, UtcMillis released) {
  // The cuts below depend on this fixed layout: from the text shown, substr(5, 2) gives 03,
  // substr(8, 2) gives 05 and substr(0, 4) gives 2024.
  const std::string day = FormatIsoUtc(released);  // 2024-03-05T17:04:09.000Z
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<XML_DIZ_INFO>\n"
         "  <MASTER_PAD_VERSION_INFO>\n"
         "    <MASTER_PAD_VERSION>4.0</MASTER_PAD_VERSION>\n"
         "    <MASTER_PAD_INFO>Portable Application Description</MASTER_PAD_INFO>\n"
         "  </MASTER_PAD_VERSION_INFO>\n"
         "  <Company_Info>\n"
         "    <Company_Name>Virelo</Company_Name>\n"
         "  </Company_Info>\n"
         "  <Program_Info>\n"
         "    <Program_Name>Virelo</Program_Name>\n"
         "    <Program_Version>" + EscapeXml(version) + "</Program_Version>\n"
         "    <Program_Release_Month>" + day.substr(5, 2) + "</Program_Release_Month>\n"
         "    <Program_Release_Day>" + day.substr(8, 2) + "</Program_Release_Day>\n"
         "    <Program_Release_Year>" + day.substr(0, 4) + "</Program_Release_Year>\n"
         "    <Program_Release_Status>Major Update</Program_Release_Status>\n"
         "    <Program_Type>Freeware</Program_Type>\n"
         "    <Program_Language>German</Program_Language>\n"
         "    <Program_OS_Support>Linux</Program_OS_Support>\n"
         "  </Program_Info>\n"
         "</XML_DIZ_INFO>\n";
}

}  // namespace sandbox
