// The outcome record of an eBay call and the table of predefined errors.
#pragma once

#include <cstdint>
#include <string>

enum TXenoErrorKind : int16_t {
  xekNone = 0,
  xekServiceWarning = 1,
  xekServiceError = 2,
  xekTransport = 3,
  xekXml = 4,
  xekAborted = 5,
  xekKit = 6,
};

struct TXenoErrorEntry {
  int16_t EType;
  const char* ECode;
  const char* EStr;
};

// Entry indexes of TXenoErrors, by meaning.
enum TXenoErrorId : int {
  xeNone = 0,
  xeAborted = 1,
  xeRequestNil = 2,
  xeResponseNil = 3,
  xeXmlResponse = 4,
  xeEbayError = 5,
  xeHttpLayer = 6,
  xeHttp = 7,
  xeEbayWarning = 8,
  xeSessionInvalid = 9,
  xeEps = 10,
  xeFileNotFound = 11,
  xeCallNotSupported = 12,
  xeXmlRequest = 13,
};

extern const TXenoErrorEntry TXenoErrors[14];

struct TXenoError {
  int16_t EType = 0;
  std::string ECode = "0";
  std::string EStr;

  // Takes kind and text from the table entry; the code is `code` when given, the entry's otherwise.
  // A detail that is not blank after trimming is appended as entry text + " : " + detail.
  void Set(int entry, const std::string& detail = {}, const std::string& code = {});
  void Clear() { Set(xeNone); }
  bool IsError() const { return EType != xekNone; }
};
