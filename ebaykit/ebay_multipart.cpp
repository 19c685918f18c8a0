/*
 * Builds a two-part form-data body: part "XML" carries the document as text, part "DATA" carries
 * the bytes unchanged, each opened by a boundary line and closed by the boundary followed by two
 * hyphens.
 */
#include "ebaykit/ebay_multipart.h"

std::string XenoMultipartBody(std::string_view boundary, std::string_view xmlDocument, std::string_view binary) {
  const std::string b(boundary);
  std::string body;
  // The extra 512 bytes leave room for the fixed part headers and boundary lines.
  body.reserve(xmlDocument.size() + binary.size() + 512);
  body += "--" + b + "\r\n";
  body += "Content-Disposition: form-data; name=\"XML\"\r\n";
  body += "Content-Type: text/plain; charset=US-ASCII\r\n";
  body += "Content-Transfer-Encoding: 8bit\r\n";
  body += "\r\n";
  body += xmlDocument;
  body += "\r\n\r\n--" + b + "\r\n";
  body += "Content-Disposition: form-data; name=\"DATA\"\r\n";
  body += "Content-Type: application/octet-stream; charset=ISO-8859-1\r\n";
  body += "Content-Transfer-Encoding: binary\r\n";
  body += "\r\n";
  body += binary;
  body += "\r\n\r\n--" + b + "--\r\n";
  return body;
}
