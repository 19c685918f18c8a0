// Object trees to XML documents and back, on libxml2: the writer builds a DOM and serialises it
// (declaration with standalone="yes", no indentation), the reader is a SAX2 content handler that
// fills an object tree by element and attribute names. Every document is read with network
// access, DTDs and entity expansion off.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ebaykit/xeno_abort.h"
#include "ebaykit/xwsdl_class.h"

struct _xmlDoc;
struct _xmlNode;
class TeBaySession;

// A document that could not be read or written.
class EXenoXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kTradingNamespace = "urn:ebay:apis:eBLBaseComponents";
inline constexpr const char* kFindingNamespace = "http://www.ebay.com/marketplace/search/v1/services";

// The services whose request documents the kit writes.
enum class TXenoService {
  Trading, Finding, Shopping, Product, ProductMeta, BestMatch, Merchandising, MerchantData, Feedback,
  FileTransfer, BulkData, RCM, ReturnMgt, BusinessPoliciesMgt, RelatedItemsMgt,
};
const char* XenoServiceNamespace(TXenoService service);

class TXenoXml {
 public:
  TXenoXml();
  ~TXenoXml();
  TXenoXml(const TXenoXml&) = delete;
  TXenoXml& operator=(const TXenoXml&) = delete;

  // -- writing ---------------------------------------------------------------------------------
  // Writes the content of obj under node, new elements in namespace ns; binary content goes to
  // mimeStream when one is given. The abort flag is not consulted: a document is always complete.
  void XWSDLObjectToXMLDocument(const TXWSDLClass* obj, std::string* mimeStream, _xmlDoc* doc, _xmlNode* node,
                                const std::string& ns, const TXenoAbortFlag* abort = nullptr);
  // The whole document of obj (root element rootNode, the class name when empty) with a declaration.
  void XWSDLObjectToXMLStream(const TXWSDLClass* obj, std::string& stream, const std::string& rootNode,
                              const std::string& ns, const std::string& encoding, bool bom);
  std::u16string XWSDLObjectToWideString(const TXWSDLClass* obj, const std::string& rootNode,
                                         bool xmlDeclaration, bool bom);

  // -- reading ---------------------------------------------------------------------------------
  // Clears obj and reads it from the bytes of an XML document. Raises
  // "XMLStreamToXWSDLObject : SAX Parsing Exception" on a malformed document or a refused value;
  // returns quietly, leaving obj as far as it got, when the abort flag is set.
  void XMLStreamToXWSDLObject(TXWSDLClass* obj, std::string_view stream, const TXenoAbortFlag* abort);
  void XWSDLObjectFromWideString(TXWSDLClass* obj, std::u16string_view utf16XmlStr);

  // -- serialising -----------------------------------------------------------------------------
  bool XMLDocumentToXMLStream(_xmlDoc* doc, std::string& stream, bool xmlDeclaration,
                              const std::string& encoding, bool bom);
  std::u16string XMLDocumentToWideString(_xmlDoc* doc, bool xmlDeclaration, bool bom);
  // Re-serialises a document (for example a captured response) with the writer's settings.
  bool XMLStreamToXMLStream(std::string_view from, std::string& to, bool xmlDeclaration,
                            const std::string& encoding, bool bom);
  std::u16string XMLStreamToWideString(std::string_view stream, bool xmlDeclaration);

  // -- request documents -----------------------------------------------------------------------
  // Root requestType + "Request" in the Trading namespace, the credentials unless an OAuth token
  // travels in a header, then the request object.
  void TradingXWSDLRequestObjectToXMLRequestStream(const TeBaySession& session, const TXWSDLClass* obj,
                                                   const std::string& requestType, std::string& xmlStream,
                                                   std::string* mimeStream, const TXenoAbortFlag* abort = nullptr);
  void FindingXWSDLRequestObjectToXMLRequestStream(const TeBaySession& session, const TXWSDLClass* obj,
                                                   const std::string& requestType, std::string& xmlStream,
                                                   std::string* mimeStream, const TXenoAbortFlag* abort = nullptr);
  // The same document as the Finding one, in another service's namespace.
  void ServiceXWSDLRequestObjectToXMLRequestStream(TXenoService service, const TeBaySession& session,
                                                   const TXWSDLClass* obj, const std::string& requestType,
                                                   std::string& xmlStream, std::string* mimeStream,
                                                   const TXenoAbortFlag* abort = nullptr);

 private:
  struct Reader;
  void WriteRequest(const TeBaySession* credentials, const char* ns, const TXWSDLClass* obj,
                    const std::string& requestType, std::string& xmlStream, std::string* mimeStream);
  bool Parse(TXWSDLClass* obj, std::string_view bytes, const TXenoAbortFlag* abort, bool utf8Text = false);
};

// Text conversions between the kit's UTF-8 and UTF-16 (invalid input becomes U+FFFD).
std::u16string XenoUtf8ToUtf16(std::string_view utf8);
std::string XenoUtf16ToUtf8(std::u16string_view utf16);
