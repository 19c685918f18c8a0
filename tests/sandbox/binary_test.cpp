// The built virelo-sandbox program: its first line, a clean exit on SIGTERM and SIGINT, the
// credentials it prints and the addresses it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "sandbox/service/credentials.h"

namespace sandbox {
namespace {

// The program started with a pipe on its standard output.
class RunningProgram {
 public:
  // Forks and runs the built program with args, its standard output on a pipe that the parent
  // keeps and its standard error sent to /dev/null. If pipe fails, the constructor returns with
  // pid_ and out_ still -1, so the destructor has nothing to kill or close.
  explicit RunningProgram(std::vector<std::string> args) {
    // The program's path becomes argv[0], as execv expects.
    args.insert(args.begin(), std::string(VIRELO_BIN_DIR) + "/virelo-sandbox");
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], STDOUT_FILENO);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      close(pipeFds[0]);
      close(pipeFds[1]);
      std::vector<char*> argv;
      // a.data() gives a writable char* into the child's copy of args, which stays alive until
      // execv replaces the process; execv needs the nullptr that ends the array.
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit ends the child at once, without the parent's exit
      // handlers or flushing the stdio buffers it inherited.
      _exit(127);
    }
    // The parent must close its write end: otherwise read never sees end of file after the child
    // exits, and Rest would return only after its 20 s timeout.
    close(pipeFds[1]);
    out_ = pipeFds[0];
  }
  // A program the test never waited for is killed and reaped, so it cannot outlive the test.
  ~RunningProgram() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Up to the first line break; waits at most 20 s for it.
  std::string Line() {
    std::string line;
    char c;
    while (poll(Readable(), 1, 20'000) == 1 && read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  std::string Rest() {
    std::string text;
    char buffer[512];
    ssize_t n;
    // Reads until end of file, that is, until the program closes its standard output or exits.
    // Each poll waits up to 20 s afresh.
    while (poll(Readable(), 1, 20'000) == 1 && (n = read(out_, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // The exit code, or 128 + the signal that ended the program.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    // Worked values: exit(2) gives 2, and a program ended by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  // Rebuilds the pollfd before each poll, so revents from an earlier call is never read again.
  pollfd* Readable() {
    poll_ = {out_, POLLIN, 0};
    return &poll_;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  pollfd poll_{};
};

TEST(Program, AnnouncesItsAddressServesAndStopsCleanlyOnSignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // Port 0 leaves the choice of a free port to the system, so the port can only be learned from
    // the printed first line.
    RunningProgram program({"--port", "0", "--listings", "50", "--categories", "50"});
    const std::string line = program.Line();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex(R"(virelo-sandbox listening on http://127\.0\.0\.1:(\d+))")))
        << line;
    httplib::Client client("127.0.0.1", std::stoi(match[1]));
    const auto reply = client.Get("/pad/virelo.xml");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    program.Signal(signal);
    // 0 here means the program handled the signal and exited by itself; had the signal ended it,
    // Wait would return 128 plus the signal.
    EXPECT_EQ(program.Wait(), 0);
  }
}

TEST(Program, PrintsTheCredentialsItAccepts) {
  RunningProgram defaults({"--print-credentials"});
  std::string expected;
  // The whole output must be the credential lines, each followed by a newline, and nothing else.
  for (const std::string& line : CredentialLines(DefaultCredentials())) expected += line + "\n";
  EXPECT_EQ(defaults.Rest(), expected);
  EXPECT_EQ(defaults.Wait(), 0);

  RunningProgram chosen({"--token", "my-test-token", "--print-credentials"});
  // The leading newline requires that the Token line is not the first line of the output.
  EXPECT_NE(chosen.Rest().find("\nToken=my-test-token\n"), std::string::npos);
  EXPECT_EQ(chosen.Wait(), 0);
}

TEST(Program, RefusesANonLoopbackAddressAndUnknownOptions) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--host", "0.0.0.0", "--port", "0"}, {"--frobnicate"}}) {
    RunningProgram program(args);
    // For both argument sets the program must print nothing on standard output and exit with 2.
    EXPECT_EQ(program.Rest(), "") << "nothing on standard output";
    EXPECT_EQ(program.Wait(), 2);
  }
}

}  // namespace
}  // namespace sandbox
