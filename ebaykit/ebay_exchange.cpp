// The request/response exchange the service components share: header lines, the request
// document (plain or as a multipart body with binary content), the POST, and reading and
// classifying the answer by its acknowledgement.
#include "ebaykit/ebay.h"
#include "ebaykit/ebay_multipart.h"
#include "ebaykit/xeno_xml.h"

// Keeps the current request and response objects when their classes inherit from the requested
// ones, so a request filled in by an earlier call stays in place. Otherwise it replaces them with
// new instances, and reset destroys the old objects.
void TeBay::EnsureCallObjects(const TXenoTypeInfo& requestClass, const TXenoTypeInfo& responseClass) {
  CheckNotBusy();
  if (!FRequest || !FRequest->ClassInfo().InheritsFrom(requestClass)) FRequest.reset(requestClass.Create());
  if (!FResponse || !FResponse->ClassInfo().InheritsFrom(responseClass)) FResponse.reset(responseClass.Create());
}

// The writer fills the XML document and, when there is binary content, a MIME part. An empty MIME
// part gives a plain text/xml body; a non-empty one gives a multipart body with a fresh boundary.
// All three buffers are cleared first, so nothing from the previous call leaks into this one.
bool TeBay::PrepareRequest(const std::vector<std::string>& headerLines, const TDocumentWriter& writeDocument) {
  if (FAbort) return false;
  TeBayHTTPLayer& layer = HTTPLayer();
  FXMLRequestStream.clear();
  layer.RequestStream().clear();
  layer.RequestHeaderList().clear();
  try {
    layer.RequestHeaderList() = headerLines;
    std::string mimeStream;
    writeDocument(FXMLRequestStream, mimeStream);
    if (mimeStream.empty()) {
      layer.RequestHeaderList().push_back("Content-Type: text/xml");
      layer.RequestStream() = FXMLRequestStream;
    } else {
      const std::string boundary = getUniqueID();
      layer.RequestHeaderList().push_back("Content-Type: multipart/form-data; boundary=" + boundary);
      layer.RequestStream() = XenoMultipartBody(boundary, FXMLRequestStream, mimeStream);
      // The length is taken after the multipart body has been assigned, so it counts the boundary
      // lines as well as both parts.
      layer.RequestHeaderList().push_back("Content-Length: " + std::to_string(layer.RequestStream().size()));
    }
  } catch (const std::exception& e) {
    // A writer exception records xeXmlRequest and empties every buffer, so no half-built request
    // can be sent.
    FErr.Set(xeXmlRequest, e.what());
    FXMLRequestStream.clear();
    layer.RequestStream().clear();
    layer.RequestHeaderList().clear();
    return false;
  }
  return !FAbort;
}

// The transport settings are read again on each call. An abort that arrives after a successful
// exchange still makes this return false.
bool TeBay::SendRequest(const std::string& url, const std::string& method) {
  const TeBayHTTP& http = *HTTP();
  const bool ok = HTTPLayer().Call(url, method, http.Compression(), http.TimeOut(), http.Retries(), FErr, &FAbort);
  return ok && !FAbort;
}

// Copies the transport's answer and parses it into FResponse unless an abort is pending, then lets
// readAck classify it. "Warning" counts as success but still records xeEbayWarning when an error
// is present. For example, Ack "Failure" with error 10 gives false and xeEbayError with code "10".
bool TeBay::ReadResponse(const TAckReader& readAck) {
  if (FAbort) return false;
  TeBayHTTPLayer& layer = HTTPLayer();
  try {
    FResponse->Clear();
    FXMLResponseStream = layer.ResponseStream();
    if (!FAbort) TXenoXml().XMLStreamToXWSDLObject(FResponse.get(), FXMLResponseStream, &FAbort);
    if (FAbort) return false;
    const TAckOutcome outcome = readAck();
    if (!outcome.HasAck) {
      // With no ack, the call counts as unsupported and the request type is recorded.
      FErr.Set(xeCallNotSupported, FRequestType);
      return false;
    }
    FSuccess = outcome.Ack == "Success" || outcome.Ack == "Warning";
    if (outcome.Ack != "Success" && outcome.HasError)
      FErr.Set(FSuccess ? xeEbayWarning : xeEbayError, outcome.Message, outcome.Code);
    return FSuccess;
  } catch (const std::exception&) {
    // On a parse failure the response object and both response buffers are emptied, so no partial
    // answer is left behind.
    FErr.Set(xeXmlResponse);
    FResponse->Clear();
    layer.ResponseStream().clear();
    FXMLResponseStream.clear();
    return false;
  }
}
