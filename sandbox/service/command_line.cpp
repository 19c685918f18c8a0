/*
 * Turns the program's arguments into a CommandLine. A static table maps each option name to
 * whether it takes a value and to a function that checks the value and stores it in
 * ServiceOptions, or sets the action to run. ParseCommandLine applies the arguments left to right,
 * so a repeated option overwrites the earlier one. It stops at the first problem with a message
 * that names the option. Once all arguments are read, it refuses a non-loopback host unless
 * --allow-remote was given. UsageText is fixed help text written apart from the table.
 */
#include "sandbox/service/command_line.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "sandbox/category_generator.h"

namespace sandbox {
namespace {

using OptionProblem = std::optional<std::string>;

// The whole text must be a number of type T from low to high, both inclusive. from_chars rejects
// leading blanks and '+', and "80x" stops early so end falls short. On any failure out is left
// unchanged.
template <class T>
OptionProblem ReadNumber(const std::string& text, T low, T high, T& out) {
  // T is deduced from low, high and out together, so all three must agree; int literals with an
  // int64_t or uint64_t field need the type spelled out.
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return "\"" + text + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high);
  out = value;
  return std::nullopt;
}

// On failure out keeps its previous value.
OptionProblem ReadInstant(const std::string& text, UtcMillis& out) {
  const auto instant = ParseIsoUtc(text);
  if (!instant) return "\"" + text + "\" is not a UTC time such as 2024-03-05T17:04:09.000Z";
  out = *instant;
  return std::nullopt;
}

OptionProblem ReadText(const std::string& text, std::string& out) {
  // ParseCommandLine prefixes the option, giving for example "--host: an empty value".
  if (text.empty()) return std::string("an empty value");
  out = text;
  return std::nullopt;
}

// For flags Apply receives an empty string; TakesValue tells the parser whether to consume the
// next argument.
struct Option {
  bool TakesValue;
  std::function<OptionProblem(CommandLine&, const std::string&)> Apply;
};

// Adapts a function on the options alone to the whole CommandLine, so that table entries need not
// reach through c.Options.
Option Valued(std::function<OptionProblem(ServiceOptions&, const std::string&)> apply) {
  return {true, [apply](CommandLine& c, const std::string& v) { return apply(c.Options, v); }};
}

// A flag cannot fail, so its wrapper always reports no problem.
Option Flag(std::function<void(CommandLine&)> apply) {
  return {false, [apply](CommandLine& c, const std::string&) -> OptionProblem {
            apply(c);
            return std::nullopt;
          }};
}

// The kind is set before the id is read, so a rejected id still leaves the kind changed; the parse
// then stops with a message anyway.
Option AckOption(AckFault::Kind kind) {
  return Valued([kind](ServiceOptions& o, const std::string& v) {
    o.Faults.Ack.Ack = kind;
    return ReadNumber(v, 0, 1'000'000'000, o.Faults.Ack.ErrorId);
  });
}

// std::less<> allows lookup without building a key string. The table is built once, on the first
// call.
const std::map<std::string, Option, std::less<>>& Options() {
  static const std::map<std::string, Option, std::less<>> options = {
      {"--host", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.Host); })},
      {"--port", Valued([](ServiceOptions& o, const std::string& v) { return ReadNumber(v, 0, 65535, o.Port); })},
      {"--allow-remote", Flag([](CommandLine& c) { c.Options.AllowRemote = true; })},
      {"--seed", Valued([](ServiceOptions& o, const std::string& v) {
         // The explicit type is needed because 0 is an int while o.Seed is 64-bit, which would
         // break the deduction.
         return ReadNumber<uint64_t>(v, 0, UINT64_MAX, o.Seed);
       })},
      {"--listings", Valued([](ServiceOptions& o, const std::string& v) {
         // From no listings up to a million per marketplace.
         return ReadNumber(v, 0, 1'000'000, o.Listings);
       })},
      {"--categories", Valued([](ServiceOptions& o, const std::string& v) {
         // At least one category, so the tree is never empty.
         return ReadNumber(v, 1, kMaxCategoryCount, o.Categories);
       })},
      {"--category-update-time",
       Valued([](ServiceOptions& o, const std::string& v) { return ReadInstant(v, o.CategoryUpdateTime); })},
      {"--pad-version", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.PadVersion); })},
      {"--new-listings-per-hour", Valued([](ServiceOptions& o, const std::string& v) {
         // At most 360,000 an hour, that is 100 a second.
         return ReadNumber(v, 0, 360000, o.NewListingsPerHour);
       })},
      {"--threads", Valued([](ServiceOptions& o, const std::string& v) { return ReadNumber(v, 1, 1024, o.Threads); })},
      {"--app-id", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.Credentials.AppID); })},
      {"--dev-id", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.Credentials.DevID); })},
      {"--cert-id", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.Credentials.CertID); })},
      {"--token", Valued([](ServiceOptions& o, const std::string& v) { return ReadText(v, o.Credentials.Token); })},
      {"--token-lifetime", Valued([](ServiceOptions& o, const std::string& v) {
         // From 0 up to 365 days in seconds, 31,536,000.
         return ReadNumber<int64_t>(v, 0, 365 * 86400, o.TokenLifetimeSeconds);
       })},
      {"--print-credentials", Flag([](CommandLine& c) { c.Run = CommandLine::Action::PrintCredentials; })},
      {"--help", Flag([](CommandLine& c) { c.Run = CommandLine::Action::Help; })},
      {"--fail-every", Valued([](ServiceOptions& o, const std::string& v) {
         // 0 turns the periodic failure off.
         return ReadNumber(v, 0, 1'000'000, o.Faults.FailEvery);
       })},
      {"--fail-status", Valued([](ServiceOptions& o, const std::string& v) {
         // Only codes in HTTP's three-digit status range are taken.
         return ReadNumber(v, 100, 599, o.Faults.FailStatus);
       })},
      {"--delay-ms", Valued([](ServiceOptions& o, const std::string& v) {
         // At most 600,000 ms, ten minutes.
         return ReadNumber(v, 0, 600'000, o.Faults.DelayMs);
       })},
      {"--slow-body", Valued([](ServiceOptions& o, const std::string& v) {
         // At most one minute between pieces of the body.
         return ReadNumber(v, 0, 60'000, o.Faults.SlowBodyMs);
       })},
      {"--retry-after", Valued([](ServiceOptions& o, const std::string& v) {
         // The lower bound of 0 means the command line cannot restore the default of -1, no
         // Retry-After.
         return ReadNumber(v, 0, 86'400, o.Faults.RetryAfterSeconds);
       })},
      {"--browse-total-skew", Valued([](ServiceOptions& o, const std::string& v) {
         // A negative skew is allowed and lowers the reported total.
         return ReadNumber<int64_t>(v, -1'000'000, 1'000'000, o.BrowseTotalSkew);
       })},
      {"--truncate-body", Flag([](CommandLine& c) { c.Options.Faults.TruncateBody = true; })},
      {"--invalid-xml", Flag([](CommandLine& c) { c.Options.Faults.InvalidXml = true; })},
      {"--broken-gzip", Flag([](CommandLine& c) { c.Options.Faults.BrokenGzip = true; })},
      {"--close-connection", Flag([](CommandLine& c) { c.Options.Faults.CloseConnection = true; })},
      {"--ack-warning", AckOption(AckFault::Kind::Warning)},
      {"--ack-failure", AckOption(AckFault::Kind::Failure)},
  };
  return options;
}

}  // namespace

// --help and --print-credentials only choose the action; the remaining arguments are still read,
// and a later error still ends the parse with a message.
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const auto option = Options().find(args[i]);
    if (option == Options().end()) return "unknown option " + args[i];
    // A valued option as the last argument is refused. Followed by another option name it takes
    // that name as its value, so "--host --port" sets the host to "--port".
    if (option->second.TakesValue && i + 1 == args.size()) return args[i] + " needs a value";
    // ++i consumes the value, so the loop resumes after it.
    const std::string value = option->second.TakesValue ? args[++i] : std::string();
    // Example: "--port 70000" gives "--port: \"70000\" is not a number from 0 to 65535".
    if (OptionProblem problem = option->second.Apply(line, value)) return option->first + ": " + *problem;
  }
  // Checked after all arguments, so --allow-remote may come before or after --host; the default
  // host is checked too.
  if (!line.Options.AllowRemote && !IsLoopbackHost(line.Options.Host))
    return "refusing to listen on " + line.Options.Host + ", which is not a loopback address (see --allow-remote)";
  return line;
}

// The defaults and ranges stated here are not taken from the table above, so both must be changed
// together.
std::string UsageText() {
  return R"(Usage: virelo-sandbox [options]
A local eBay-compatible service: Finding findItemsAdvanced, Browse item_summary/search with its
OAuth token endpoint, Trading GetCategories, gallery pictures, the picture service and the update
file.

  --host ADDR                 address to listen on (default 127.0.0.1); loopback only unless
  --allow-remote              is given as well
  --port N                    port (default 0: any free port)
  --seed S                    seed of the generated data (default 1)
  --listings N                listings per marketplace (default 5000)
  --categories N              categories in the tree, 1 to 40000 (default 2000)
  --category-update-time ISO  UpdateTime of the category tree, e.g. 2024-03-05T17:04:09.000Z
  --pad-version V             Program_Version of /pad/virelo.xml (default: this program's version)
  --new-listings-per-hour N   add N new listings per marketplace and hour after the start, newest
                              first for sort=newlyListed and sortOrder StartTimeNewest (default 0)
  --threads N                 requests served at once (default 32)
  --app-id, --dev-id, --cert-id, --token VALUE
                              the credentials accepted (defaults: see --print-credentials); the
                              OAuth token endpoint takes --app-id and --cert-id as client id and
                              secret
  --token-lifetime SECONDS    lifetime of the application access tokens (default 7200)
  --browse-total-skew N       add N (may be negative) to the "total" of Browse answers, which eBay
                              calls an estimate; "next" still follows the listings there are
  --print-credentials         print the accepted credentials and exit

Faults (header X-Sandbox-Fault sets them for one request, see README):
  --fail-every N              answer every N-th request with the --fail-status (default 503)
  --fail-status S              e.g. 429 (too many requests) or 503
  --retry-after S             answers other than 200 carry "Retry-After: S"
  --delay-ms N                wait N ms before answering
  --slow-body MS              trickle bodies in pieces of 256 bytes, MS ms apart
  --truncate-body             send half of the announced body, then close
  --invalid-xml               cut XML and JSON answers in half
  --broken-gzip               send XML and JSON answers as a gzip stream that does not inflate
  --close-connection          close the connection without an answer
  --ack-warning ID            Finding and Trading answers carry a Warning with error ID, Browse
                              answers a warning with that id
  --ack-failure ID            Finding, Trading and Browse requests fail with error ID
)";
}

}  // namespace sandbox
