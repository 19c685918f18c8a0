/*
 * Sends Finding calls and reads their answers. DoCall names the operation after the request's
 * class and builds the SOA headers from the session. It has PrepareRequest write the document,
 * posts it to the session's FindingUrl, and hands ReadAck to ReadResponse to classify the answer.
 * The accessors check that no call is running and cast the stored objects. The call-function
 * helpers first make sure the owner holds objects of the call's classes.
 */
#include "ebaykit/ebay_finding.h"

#include "ebaykit/xeno_xml.h"

// The cast is unchecked; it returns whatever EnsureCallObjects or SetRequest stored.
TeBayF_BaseServiceRequest* TCustomeBayFinding::Request() const {
  CheckNotBusy();
  return static_cast<TeBayF_BaseServiceRequest*>(FRequest.get());
}

void TCustomeBayFinding::SetRequest(TeBayF_BaseServiceRequest* request) {
  CheckNotBusy();
  SetRequestObject(request);
}

TeBayF_BaseServiceResponse* TCustomeBayFinding::Response() const {
  CheckNotBusy();
  return static_cast<TeBayF_BaseServiceResponse*>(FResponse.get());
}

void TCustomeBayFinding::SetResponse(TeBayF_BaseServiceResponse* response) {
  CheckNotBusy();
  SetResponseObject(response);
}

std::string TCustomeBayFinding::OperationName(const std::string& requestClassName) {
  std::string name = TeBay::CallNameOf(requestClassName);
  // Lowers only an ASCII capital by adding 32, so 'F' (70) becomes 'f' (102). Any other first
  // character, and an empty name, pass through unchanged.
  if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z') name[0] = static_cast<char>(name[0] + 32);
  return name;
}

bool TCustomeBayFinding::IsSessionValid() {
  const TeBaySession* session = Session();
  // Calls are refused unless a session exists with both an AppID and a FindingUrl.
  return session && !session->AppID().empty() && !session->FindingUrl().empty();
}

bool TCustomeBayFinding::DoCall() {
  if (FAbort) return false;
  // The request type must be set before the headers are built, since the first header reads
  // FRequestType.
  SetRequestType(OperationName(FRequest->ClassName()));
  const TeBaySession& session = *Session();
  const std::vector<std::string> headers = {
      "X-EBAY-SOA-OPERATION-NAME: " + FRequestType,
      "X-EBAY-SOA-SECURITY-APPNAME: " + session.AppID(),
      "X-EBAY-SOA-SERVICE-VERSION: " + GetAPIVersion(),
      "X-EBAY-SOA-GLOBAL-ID: " + session.GlobalID(),
  };
  const bool prepared = PrepareRequest(headers, [&](std::string& xml, std::string& mime) {
    TXenoXml().FindingXWSDLRequestObjectToXMLRequestStream(session, FRequest.get(), FRequestType, xml, &mime, &FAbort);
  });
  // Short-circuit evaluation means nothing is sent when preparation failed or was aborted.
  if (!prepared || !SendRequest(session.FindingUrl())) return false;
  return ReadResponse([this] { return ReadAck(); });
}

// Only the first error entry is reported, and only when it has both an id and a message. An
// errorId of 5 becomes the code "5".
TeBay::TAckOutcome TCustomeBayFinding::ReadAck() const {
  const auto* response = static_cast<const TeBayF_BaseServiceResponse*>(FResponse.get());
  TAckOutcome outcome;
  outcome.HasAck = !response->ack()->IsNull();
  if (!outcome.HasAck) return outcome;
  outcome.Ack = response->ack()->Value();
  const TeBayF_ErrorData_Array* errors = response->errorMessage()->error();
  if (errors->Count() > 0 && !errors->Get(0)->errorId()->IsNull() && !errors->Get(0)->message()->IsNull()) {
    outcome.HasError = true;
    outcome.Code = std::to_string(errors->Get(0)->errorId()->Value());
    outcome.Message = errors->Get(0)->message()->Value();
  }
  return outcome;
}

TeBayF_BaseServiceRequest* TeBayF_Abstract_function::getRequestAs(const TXenoTypeInfo& requestClass,
                                                                  const TXenoTypeInfo& responseClass) {
  // The objects are ensured before Request() returns them, so the caller always receives an object
  // of at least requestClass.
  FOwner->EnsureCallObjects(requestClass, responseClass);
  return FOwner->Request();
}

TeBayF_BaseServiceResponse* TeBayF_Abstract_function::getResponseAs(const TXenoTypeInfo& requestClass,
                                                                    const TXenoTypeInfo& responseClass) {
  FOwner->EnsureCallObjects(requestClass, responseClass);
  return FOwner->Response();
}
