// The command line of virelo-sandbox: every option lands in the service's options, bad values
// and non-loopback addresses are refused.
#include <gtest/gtest.h>

#include <variant>

#include "sandbox/service/command_line.h"

namespace sandbox {
namespace {

// A parse error becomes a non-fatal failure carrying its message, and a default CommandLine is
// returned so the calling test can go on checking.
CommandLine Parsed(const std::vector<std::string>& args) {
  const auto parsed = ParseCommandLine(args);
  if (const auto* problem = std::get_if<std::string>(&parsed)) ADD_FAILURE() << *problem;
  return std::holds_alternative<CommandLine>(parsed) ? std::get<CommandLine>(parsed) : CommandLine{};
}

// With no arguments, every default must come out, including the default credentials' token.
TEST(CommandLine, DefaultsServeOnLoopbackWithTheDocumentedSizes) {
  const CommandLine line = Parsed({});
  EXPECT_EQ(line.Run, CommandLine::Action::Serve);
  EXPECT_EQ(line.Options.Host, "127.0.0.1");
  EXPECT_EQ(line.Options.Port, 0);
  EXPECT_EQ(line.Options.Listings, 5000);
  EXPECT_EQ(line.Options.Categories, 2000);
  EXPECT_EQ(line.Options.Credentials.Token, DefaultCredentials().Token);
  EXPECT_EQ(line.Options.Faults.FailEvery, 0);
  EXPECT_EQ(line.Options.TokenLifetimeSeconds, 7200);
}

TEST(CommandLine, EveryOptionLandsInTheServiceOptions) {
  // Each option gets a value that differs from its default, so a value that fails to land is
  // noticed. The four fault switches take no argument. The update time is given in full ISO form
  // with milliseconds and a trailing Z.
  const CommandLine line =
      Parsed({"--host", "::1", "--port", "8088", "--seed", "42", "--listings", "300", "--categories", "40000",
              "--category-update-time", "2024-03-05T17:04:09.000Z", "--pad-version", "4.20", "--threads", "8",
              "--app-id", "A", "--dev-id", "D", "--cert-id", "C", "--token", "T", "--fail-every", "3",
              "--fail-status", "500", "--delay-ms", "20", "--slow-body", "5", "--truncate-body", "--invalid-xml",
              "--broken-gzip", "--close-connection", "--ack-failure", "18", "--token-lifetime", "2",
              "--retry-after", "11", "--browse-total-skew", "-300"});
  const ServiceOptions& o = line.Options;
  EXPECT_EQ(o.Host, "::1");
  EXPECT_EQ(o.Port, 8088);
  EXPECT_EQ(o.Seed, 42u);
  EXPECT_EQ(o.Listings, 300);
  EXPECT_EQ(o.Categories, 40000);
  EXPECT_EQ(o.CategoryUpdateTime, MakeUtc(2024, 3, 5, 17, 4, 9));
  EXPECT_EQ(o.PadVersion, "4.20");
  EXPECT_EQ(o.Threads, 8);
  EXPECT_EQ(o.Credentials.AppID + o.Credentials.DevID + o.Credentials.CertID + o.Credentials.Token, "ADCT");
  EXPECT_EQ(o.Faults.FailEvery, 3);
  EXPECT_EQ(o.Faults.FailStatus, 500);
  EXPECT_EQ(o.Faults.DelayMs, 20);
  EXPECT_EQ(o.Faults.SlowBodyMs, 5);
  EXPECT_TRUE(o.Faults.TruncateBody && o.Faults.InvalidXml && o.Faults.BrokenGzip && o.Faults.CloseConnection);
  EXPECT_EQ(o.Faults.Ack.Ack, AckFault::Kind::Failure);
  EXPECT_EQ(o.Faults.Ack.ErrorId, 18);
  EXPECT_EQ(o.TokenLifetimeSeconds, 2);
  EXPECT_EQ(o.Faults.RetryAfterSeconds, 11);
  EXPECT_EQ(o.BrowseTotalSkew, -300);
  // --ack-warning sets the warning kind, and --print-credentials changes the action rather than
  // any option.
  EXPECT_EQ(Parsed({"--ack-warning", "10"}).Options.Faults.Ack.Ack, AckFault::Kind::Warning);
  EXPECT_EQ(Parsed({"--print-credentials"}).Run, CommandLine::Action::PrintCredentials);
}

TEST(CommandLine, RefusesBadValuesAndUnknownOptions) {
  // Each case must fail, because of a port above 65535, a missing value, a category count outside
  // the accepted range, non-numeric text, a date without a time, an implausible status, an empty
  // token, a negative duration or skew, or an unknown option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--port", "65536"},
           {"--port"},
           {"--categories", "0"},
           {"--categories", "40001"},
           {"--listings", "many"},
           {"--category-update-time", "2024-03-05"},
           {"--fail-status", "42"},
           {"--token", ""},
           {"--token-lifetime", "-1"},
           {"--retry-after", "-1"},
           {"--browse-total-skew", "lots"},
           {"--verbose"},
       }) {
    // The first argument names the failing case in the message.
    EXPECT_TRUE(std::holds_alternative<std::string>(ParseCommandLine(args))) << args.front();
  }
}

TEST(CommandLine, ListensBeyondLoopbackOnlyWhenAllowed) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  };
  for (const Case& c : {Case{{"--host", "localhost"}, true}, Case{{"--host", "127.0.0.2"}, true},
                        Case{{"--host", "::1"}, true}, Case{{"--host", "0.0.0.0"}, false},
                        Case{{"--host", "192.168.1.5"}, false}, Case{{"--host", "127.example.org"}, false},
                        Case{{"--host", "0.0.0.0", "--allow-remote"}, true}}) {
    // args[1] is the host value, which identifies the case in a failure.
    EXPECT_EQ(std::holds_alternative<CommandLine>(ParseCommandLine(c.args)), c.accepted) << c.args[1];
  }
}

}  // namespace
}  // namespace sandbox
