// virelo-sandbox: serves the local eBay-compatible service until SIGINT or SIGTERM.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "sandbox/service/command_line.h"
#include "sandbox/service/sandbox_service.h"

namespace {

int stopPipe[2] = {-1, -1};

extern "C" void OnStopSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(stopPipe[1], &byte, 1);
}

// SIGINT and SIGTERM, in whichever thread they arrive, wake WaitForStopSignal. A handler also
// replaces the "ignore" a shell sets for SIGINT on background jobs.
bool CatchStopSignals() {
  if (pipe(stopPipe) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

void WaitForStopSignal() {
  char byte = 0;
  while (read(stopPipe[0], &byte, 1) != 1) {
  }
}

int Serve(const sandbox::ServiceOptions& options) {
  if (!CatchStopSignals()) {
    std::cerr << "virelo-sandbox: cannot catch SIGINT and SIGTERM\n";
    return 1;
  }
  sandbox::SandboxService service(options);
  try {
    service.Start();
  } catch (const std::exception& e) {
    std::cerr << "virelo-sandbox: " << e.what() << "\n";
    return 1;
  }
  std::cout << "virelo-sandbox listening on " << service.BaseUrl() << std::endl;
  WaitForStopSignal();
  service.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Answers of several megabytes (the whole category tree) are built and sent on many threads at
  // once; kept in each thread's heap after sending, they would add up. From 1 MB on, memory comes
  // straight from the system and goes straight back.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const auto parsed = sandbox::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "virelo-sandbox: " << *problem << "\n" << sandbox::UsageText();
    return 2;
  }
  const auto& line = std::get<sandbox::CommandLine>(parsed);
  switch (line.Run) {
    case sandbox::CommandLine::Action::Help:
      std::cout << sandbox::UsageText();
      return 0;
    case sandbox::CommandLine::Action::PrintCredentials:
      for (const std::string& text : sandbox::CredentialLines(line.Options.Credentials)) std::cout << text << "\n";
      return 0;
    case sandbox::CommandLine::Action::Serve:
      break;
  }
  return Serve(line.Options);
}
