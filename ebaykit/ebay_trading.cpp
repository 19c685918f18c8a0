/*
 * Runs Trading calls. DoCall serializes the request object to XML with the Trading headers, posts
 * it to the session's TradingUrl and classifies the reply through ReadAck, which reads Ack and the
 * first error. Requests of the EPS family take a separate path: UploadPicture sends a picture file
 * as multipart form data to the session's EPSURL, then picks the picture URL or the error text out
 * of the script-like answer. InitFromEbayNotificationXML builds a request/response pair from the
 * body element of a pushed SOAP envelope and reads that element into the response. getRequestAs
 * and getResponseAs let typed call objects make their owner hold the matching pair before handing
 * it out.
 */
#include "ebaykit/ebay_trading.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ebaykit/text_util.h"
#include "ebaykit/xeno_xml.h"

// CheckNotBusy comes first, so the request object is only reached while no call is running.
TeBayT_AbstractRequestType* TCustomeBayTrading::Request() const {
  CheckNotBusy();
  return static_cast<TeBayT_AbstractRequestType*>(FRequest.get());
}

// Ownership passes through SetRequestObject, and only while idle.
void TCustomeBayTrading::SetRequest(TeBayT_AbstractRequestType* request) {
  CheckNotBusy();
  SetRequestObject(request);
}

TeBayT_AbstractResponseType* TCustomeBayTrading::Response() const {
  CheckNotBusy();
  return static_cast<TeBayT_AbstractResponseType*>(FResponse.get());
}

void TCustomeBayTrading::SetResponse(TeBayT_AbstractResponseType* response) {
  CheckNotBusy();
  SetResponseObject(response);
}

// Thin static wrapper; for example, TeBayT_GetItemRequest gives GetItem.
std::string TCustomeBayTrading::CallName(const std::string& requestClassName) {
  return CallNameOf(requestClassName);
}

// The three application keys, TradingUrl and EPSURL must all be non-empty. The OAuth token is not
// required, because DoCall adds its header only when one is set.
bool TCustomeBayTrading::IsSessionValid() {
  const TeBaySession* s = Session();
  return s && !s->DevID().empty() && !s->AppID().empty() && !s->CertID().empty() && !s->TradingUrl().empty() &&
         !s->EPSURL().empty();
}

bool TCustomeBayTrading::DoCall() {
  // Picture requests are tested before the abort flag and leave through UploadPicture, which
  // checks FAbort itself.
  if (FRequest->ClassInfo().InheritsFrom(TeBayT_EPSRequestType::TypeInfo)) return UploadPicture();
  if (FAbort) return false;
  // FRequestType gets the call name derived from the request's class and is sent as
  // X-EBAY-API-CALL-NAME.
  SetRequestType(CallName(FRequest->ClassName()));
  const TeBaySession& session = *Session();
  std::vector<std::string> headers;
  const std::string oauth = session.OAuth();
  // The IAF token header is sent only when the session holds a non-empty token.
  if (!oauth.empty()) headers.push_back("X-EBAY-API-IAF-TOKEN: " + oauth);
  const std::string dev = session.DevID(), app = session.AppID(), cert = session.CertID();
  // The compatibility level is the trimmed GetAPIVersion, "1279" for this class.
  headers.push_back("X-EBAY-API-COMPATIBILITY-LEVEL: " + xeno::Trim(GetAPIVersion()));
  headers.push_back("X-EBAY-API-CALL-NAME: " + FRequestType);
  headers.push_back("X-EBAY-API-SITEID: " + std::to_string(session.SiteID()));
  headers.push_back(std::string("XML-ENGINE-VENDOR: ") + XmlEngineVendor);
  // The certificate header joins the three keys with semicolons; dev D, app A and cert C give
  // "D;A;C".
  headers.push_back("X-EBAY-API-SESSION-CERTIFICATE: " + dev + ";" + app + ";" + cert);
  headers.push_back("X-EBAY-API-DEV-NAME: " + dev);
  headers.push_back("X-EBAY-API-APP-NAME: " + app);
  headers.push_back("X-EBAY-API-CERT-NAME: " + cert);
  // The writer serializes the request into xml and sets mime, polling FAbort so serialization can
  // stop early. It captures by reference, so it must run within this call.
  const bool prepared = PrepareRequest(headers, [&](std::string& xml, std::string& mime) {
    TXenoXml().TradingXWSDLRequestObjectToXMLRequestStream(session, FRequest.get(), FRequestType, xml, &mime, &FAbort);
  });
  // Nothing is sent when preparation fails, and no response is read when sending fails.
  if (!prepared || !SendRequest(session.TradingUrl())) return false;
  return ReadResponse([this] { return ReadAck(); });
}

// Reports Ack and only the first error. HasError is set only when that error has both a code and a
// short message; otherwise Code and Message stay as initialised.
TeBay::TAckOutcome TCustomeBayTrading::ReadAck() const {
  const auto* response = static_cast<const TeBayT_AbstractResponseType*>(FResponse.get());
  TAckOutcome outcome;
  outcome.HasAck = !response->Ack()->IsNull();
  // Without Ack, the outcome carries only HasAck false.
  if (!outcome.HasAck) return outcome;
  outcome.Ack = response->Ack()->Value();
  const TeBayT_ErrorType_Array* errors = response->Errors();
  if (errors->Count() > 0 && !errors->Get(0)->ErrorCode()->IsNull() && !errors->Get(0)->ShortMessage()->IsNull()) {
    outcome.HasError = true;
    outcome.Code = errors->Get(0)->ErrorCode()->Value();
    outcome.Message = errors->Get(0)->ShortMessage()->Value();
  }
  return outcome;
}

// ---------------------------------------------------------------------------------------------
// Picture upload

namespace {

// Builds the EPS multipart body: a field s holding 0, then the picture as file field p with type
// image/jpeg, its filename the boundary plus .jpg. With boundary B, each part opens with --B and
// the body ends with --B--. The reserve covers the picture plus the fixed lines.
std::string EpsBody(const std::string& boundary, const std::string& picture) {
  std::string body;
  body.reserve(picture.size() + 400);
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"s\"\r\n";
  body += "\r\n";
  body += "0\r\n";
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"p\"; filename=\"" + boundary + ".jpg\"\r\n";
  body += "Content-Type: image/jpeg\r\n";
  body += "\r\n";
  body += picture;
  body += "\r\n";
  body += "--" + boundary + "--\r\n";
  return body;
}

// The text between `key` = "  and the next `";`, if it holds no line break.
bool QuotedValue(const std::string& answer, const std::string& key, std::string& value) {
  // Example: for key pObj.error and an answer holding pObj.error = "Too big"; the value is Too
  // big. A value spanning a line break is still stored, but the function returns false.
  const std::string opening = key + " = \"";
  const size_t start = answer.find(opening);
  if (start == std::string::npos) return false;
  const size_t from = start + opening.size();
  const size_t end = answer.find("\";", from);
  if (end == std::string::npos) return false;
  value = answer.substr(from, end - from);
  return value.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

bool TCustomeBayTrading::UploadPicture() {
  // The type is set before the abort check, so an aborted upload is still labelled EPS.
  SetRequestType("EPS");
  if (FAbort) return false;
  FErr.Set(xeNone);
  auto* request = static_cast<TeBayT_EPSRequestType*>(FRequest.get());
  auto* response = static_cast<TeBayT_EPSResponseType*>(FResponse.get());
  try {
    // A null file name becomes empty, which fails the check below like a missing file.
    const std::string fileName = request->Picture()->FileName()->IsNull() ? "" : request->Picture()->FileName()->Value();
    std::ifstream file(fileName, std::ios::binary);
    // Any failure here (empty name, not a regular file, stream not open) reports xeFileNotFound
    // with the name as detail.
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName) || !file) {
      FErr.Set(xeFileNotFound, fileName);
      return false;
    }
    // The whole file is read into memory as the picture bytes.
    const std::string picture((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // One unique id serves both as the multipart boundary and as the uploaded file's name.
    const std::string boundary = getUniqueID();
    TeBayHTTPLayer& layer = HTTPLayer();
    // The header list is replaced, not appended to, so headers left from an earlier Trading call
    // are not sent with the upload.
    layer.RequestHeaderList() = {"Content-Type: multipart/form-data; boundary=" + boundary};
    layer.RequestStream() = EpsBody(boundary, picture);
    if (!SendRequest(Session()->EPSURL())) return false;
    const std::string answer = layer.ResponseStream();
    // The error is preset to a parse error and the URL is cleared. Only a readable URL in an
    // answer with an empty pObj.error clears them, so any other answer keeps this error.
    FErr.Set(xeEps, "EPS Response parsing Error");
    response->Picture()->URL()->SetValue("");
    std::string text;
    // An answer without an empty pObj.error is an error answer; its text replaces the preset
    // message only when it can be read.
    if (answer.find("pObj.error = \"\"") == std::string::npos) {
      if (QuotedValue(answer, "pObj.error", text)) FErr.Set(xeEps, "EPS Response Error: " + text);
    } else if (QuotedValue(answer, "pObj.url", text)) {
      response->Picture()->URL()->SetValue(text);
      FErr.Set(xeNone);
      FSuccess = true;
    }
  } catch (const std::exception& e) {
    // Exceptions, such as a filesystem_error from is_regular_file, become EPS errors carrying
    // their message.
    FErr.Set(xeEps, e.what());
  }
  // This method sets FSuccess only when a readable URL was found.
  return FSuccess;
}

// ---------------------------------------------------------------------------------------------
// Platform notifications

std::string TCustomeBayTrading::InitFromEbayNotificationXML(std::string_view xmlStream) {
  // The byte stream is converted to UTF-16 first, then handled by the overload below.
  return InitFromEbayNotificationXML(TXenoXml().XMLStreamToWideString(xmlStream, true));
}

std::string TCustomeBayTrading::InitFromEbayNotificationXML(std::u16string_view xmlUnicodeString) {
  CheckNotBusy();
  // Only the first body element counts: its name starts after the first '<' inside soapenv:Body
  // and ends at the first blank or '>'.
  const std::u16string_view open = u"<soapenv:Body>", close = u"</soapenv:Body>";
  const size_t bodyStart = xmlUnicodeString.find(open);
  if (bodyStart == std::u16string_view::npos) return {};
  const size_t bodyEnd = xmlUnicodeString.find(close, bodyStart + open.size());
  if (bodyEnd == std::u16string_view::npos) return {};
  const size_t elementStart = xmlUnicodeString.find(u'<', bodyStart + open.size());
  // Returns empty when no element starts before the closing body tag.
  if (elementStart == std::u16string_view::npos || elementStart >= bodyEnd) return {};
  const std::u16string_view element = xmlUnicodeString.substr(elementStart, bodyEnd - elementStart);
  const size_t nameEnd = element.find_first_of(u" >");
  // Example: an element opening as GetItemResponse xmlns=... gives the name GetItemResponse.
  const std::string name = XenoUtf16ToUtf8(element.substr(1, nameEnd == std::u16string_view::npos ? element.npos : nameEnd - 1));

  std::string requestName = name;
  const size_t responseAt = requestName.find("Response");
  // The first "Response" in the name (8 characters) becomes "Request", so GetItemResponse pairs
  // with GetItemRequest.
  if (responseAt != std::string::npos) requestName.replace(responseAt, 8, "Request");
  const TXenoTypeInfo* responseClass = TXWSDLClass::FindClass("TeBayT_" + name);
  const TXenoTypeInfo* requestClass = TXWSDLClass::FindClass("TeBayT_" + requestName);
  // Both classes must be registered and creatable; otherwise EXWSDLError is thrown before the
  // current objects are replaced.
  if (!responseClass || !responseClass->Create) throw EXWSDLError("Class TeBayT_" + name + " not found");
  if (!requestClass || !requestClass->Create) throw EXWSDLError("Class TeBayT_" + requestName + " not found");

  // The new request stays empty; only the response is filled from the element text.
  SetRequestObject(requestClass->Create());
  SetResponseObject(responseClass->Create());
  TXenoXml().XWSDLObjectFromWideString(FResponse.get(), element);

  std::string callName = name;
  const size_t suffix = callName.find("Response");
  // The call name is the element name without its first "Response": GetItemResponse gives GetItem.
  if (suffix != std::string::npos) callName.erase(suffix, 8);
  return callName;
}

// Makes the owner hold objects of the given request and response classes, then returns its
// request; this works only while the owner is idle.
TeBayT_AbstractRequestType* TeBayT_Abstract_function::getRequestAs(const TXenoTypeInfo& requestClass,
                                                                   const TXenoTypeInfo& responseClass) {
  FOwner->EnsureCallObjects(requestClass, responseClass);
  return FOwner->Request();
}

TeBayT_AbstractResponseType* TeBayT_Abstract_function::getResponseAs(const TXenoTypeInfo& requestClass,
                                                                     const TXenoTypeInfo& responseClass) {
  FOwner->EnsureCallObjects(requestClass, responseClass);
  return FOwner->Response();
}
