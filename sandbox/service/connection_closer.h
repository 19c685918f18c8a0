// Closes the connection a request came in on, so that the client gets no answer at all.
#pragma once

#include <httplib.h>

namespace sandbox {

// The HTTP library hands handlers no socket, so the connection is found among the process's open
// sockets by its two addresses and shut down; the library's own write of the answer then fails
// and it closes the socket as usual. False when no such socket was found.
bool CloseClientConnection(const httplib::Request& request);

}  // namespace sandbox
