// The command line of virelo-sandbox.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "sandbox/service/service_options.h"

namespace sandbox {

struct CommandLine {
  enum class Action { Serve, PrintCredentials, Help };
  Action Run = Action::Serve;
  ServiceOptions Options;
};

// Reads the arguments that follow the program name. Gives a message naming the first problem
// instead, also for a host that is not a loopback address without --allow-remote.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace sandbox
