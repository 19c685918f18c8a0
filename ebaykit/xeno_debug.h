// The kit's diagnostic lines (for example one per undeclared response element). They go to
// standard error unless a program or test installs its own sink.
#pragma once

#include <functional>
#include <string_view>

using TXenoDebugSink = std::function<void(std::string_view line)>;

void XenoDebugOutput(std::string_view line);
// Installs a sink (an empty one restores standard error); returns the previous sink.
TXenoDebugSink XenoSetDebugSink(TXenoDebugSink sink);
