#include "sandbox/service/answer_sender.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "sandbox/service/gzip.h"

namespace sandbox {
namespace {

// Sets the block type of the first deflate block to the reserved value 3, which no inflater
// accepts; the gzip header in front (10 bytes) stays valid.
void BreakGzip(std::string& gzip) {
  constexpr size_t kGzipHeaderSize = 10;
  if (gzip.size() > kGzipHeaderSize) gzip[kGzipHeaderSize] = static_cast<char>(gzip[kGzipHeaderSize] | 0x06);
}

// Sends `body` with its full length announced; stops halfway when truncating (the library then
// closes the connection) and pauses between small pieces when trickling.
httplib::ContentProvider Provider(std::shared_ptr<const std::string> body, const FaultSettings& faults) {
  const size_t limit = faults.TruncateBody ? body->size() / 2 : body->size();
  const int pauseMs = faults.SlowBodyMs;
  return [body, limit, pauseMs](size_t offset, size_t length, httplib::DataSink& sink) {
    if (offset >= limit) return false;
    size_t piece = std::min(length, limit - offset);
    if (pauseMs > 0) {
      if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      piece = std::min(piece, kSlowBodyPiece);
    }
    return sink.write(body->data() + offset, piece);
  };
}

// The body as it travels: cut for the invalid-document fault, gzip-compressed when the request accepts
// gzip (or broken for the broken-gzip fault), which "Content-Encoding" then says.
std::string EncodeBody(const httplib::Request& request, httplib::Response& response, Answer answer,
                       const FaultSettings& faults) {
  std::string body = std::move(answer.Body);
  if (!answer.IsDocument) return body;
  if (faults.InvalidXml) body.resize(body.size() / 2);  // the root element or object is never closed
  if (!faults.BrokenGzip && !AcceptsGzip(request.get_header_value("Accept-Encoding"))) return body;
  body = GzipCompress(body);
  if (faults.BrokenGzip) BreakGzip(body);
  response.set_header("Content-Encoding", "gzip");
  return body;
}

}  // namespace

void SendAnswer(const httplib::Request& request, httplib::Response& response, Answer answer,
                const FaultSettings& faults) {
  response.status = answer.Status;
  if (answer.Status != 200 && faults.RetryAfterSeconds >= 0)
    response.set_header("Retry-After", std::to_string(faults.RetryAfterSeconds));
  const std::string contentType = answer.ContentType;
  auto body = std::make_shared<const std::string>(EncodeBody(request, response, std::move(answer), faults));
  if (body->empty()) return;
  // A provider with a known length keeps the library from compressing the body a second time.
  response.set_content_provider(body->size(), contentType.c_str(), Provider(body, faults));
}

}  // namespace sandbox
