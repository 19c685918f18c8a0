/*
 * Defines the predefined error table and fills a TXenoError from one of its entries, with an
 * optional code and detail.
 */
#include "xeno_error.h"

#include "ebaykit/text_util.h"

// Indexed by TXenoErrorId. Codes repeat across kinds, so kind and code together tell entries
// apart.
const TXenoErrorEntry TXenoErrors[14] = {
    {xekNone, "0", ""},
    {xekAborted, "1", "Operation Aborted"},
    {xekKit, "1", "eBay.SRequest is NIL"},
    {xekKit, "2", "eBay.Response is NIL"},
    {xekXml, "2", "XML Parsing Error"},
    {xekServiceError, "1", "EBAY Error"},
    {xekTransport, "2", "HTTP Layer Error"},
    {xekTransport, "1", "HTTP Error"},
    {xekServiceWarning, "1", "EBAY Warning"},
    {xekKit, "3", "EBAY Session is NOT valid"},
    {xekKit, "5", "EPS Error"},
    {xekKit, "6", "File not found"},
    {xekServiceError, "2", "Call not supported by server"},
    {xekXml, "1", "XML Parsing Error"},
};

// entry must lie in 0..13. Example: Set(xeFileNotFound, "a.jpg") gives kind xekKit, code "6" and
// text "File not found : a.jpg"; the detail is tested trimmed but appended as given.
void TXenoError::Set(int entry, const std::string& detail, const std::string& code) {
  const TXenoErrorEntry& e = TXenoErrors[entry];
  EType = e.EType;
  ECode = code.empty() ? std::string(e.ECode) : code;
  EStr = e.EStr;
  if (!xeno::Trim(detail).empty()) EStr += " : " + detail;
}
