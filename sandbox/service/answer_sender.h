// Puts an answer on the wire the way eBay's servers send it (gzip-compressed when the request
// accepts gzip), with the body faults asked for.
#pragma once

#include <httplib.h>

#include "sandbox/service/answer.h"
#include "sandbox/service/fault_settings.h"

namespace sandbox {

// Bytes per piece of a trickled body.
inline constexpr size_t kSlowBodyPiece = 256;

void SendAnswer(const httplib::Request& request, httplib::Response& response, Answer answer,
                const FaultSettings& faults);

}  // namespace sandbox
