// ebaykit-dump: shows how the kit reads an eBay response document. The document is read into the
// response class of the named call, as the service components do, and printed as one
// "path=value" line per value, or written back as XML with --xml.
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ebaykit/xeno_dump.h"
#include "ebaykit/xwsdl_class.h"

namespace {

// Exit codes: 0 for success, 2 when reading the file or writing the output fails, and 64 for a
// wrong command line.
constexpr int kExitOk = 0;
constexpr int kExitReadFailure = 2;
constexpr int kExitUsage = 64;  // EX_USAGE

constexpr const char* kUsage =
    "usage: ebaykit-dump [--xml] finding|trading CALL FILE\n"
    "  Reads FILE as the response document of the Finding or Trading call CALL\n"
    "  (for example: finding findItemsAdvanced, trading GetCategories) and prints\n"
    "  every value as path=value, one per line; with --xml the response is\n"
    "  written back as XML instead.\n";

struct TDumpArgs {
  bool Xml = false;
  TXenoDumpFamily Family = TXenoDumpFamily::Finding;
  std::string Call;
  std::string File;
};

std::optional<TXenoDumpFamily> ParseFamily(std::string_view text) {
  if (text == "finding") return TXenoDumpFamily::Finding;
  if (text == "trading") return TXenoDumpFamily::Trading;
  return std::nullopt;
}

// "--xml" may stand anywhere. Any other argument that starts with "-" is refused, except a lone
// "-", which is kept as a positional. Exactly three positionals are needed, in the order family,
// call, file, and the call must not be empty.
std::optional<TDumpArgs> ParseArgs(int argc, char** argv) {
  TDumpArgs args;
  std::vector<std::string_view> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--xml") {
      args.Xml = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return std::nullopt;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) return std::nullopt;
  const std::optional<TXenoDumpFamily> family = ParseFamily(positional[0]);
  if (!family || positional[1].empty()) return std::nullopt;
  args.Family = *family;
  args.Call = positional[1];
  args.File = positional[2];
  return args;
}

int Usage(const std::string& problem) {
  // An empty problem prints only the usage text.
  if (!problem.empty()) std::cerr << "ebaykit-dump: " << problem << "\n";
  std::cerr << kUsage;
  return kExitUsage;
}

bool IsHelp(int argc, char** argv) {
  // Help counts only when it is the sole argument. Among other arguments, "--help" reaches
  // ParseArgs and is refused there as an unknown option.
  return argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
}

void Print(const TXWSDLClass& response, const TDumpArgs& args) {
  if (args.Xml) {
    // The root element is named after the call, so "GetCategories" is written as
    // "GetCategoriesResponse".
    response.SaveToStream(std::cout, args.Call + "Response");
    std::cout << "\n";
    return;
  }
  for (const std::string& line : XenoDumpLines(response)) std::cout << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (IsHelp(argc, argv)) {
    std::cout << kUsage;
    return kExitOk;
  }
  const std::optional<TDumpArgs> args = ParseArgs(argc, argv);
  if (!args) return Usage("");
  const std::string className = XenoResponseClassName(args->Family, args->Call);
  std::unique_ptr<TXWSDLClass> response(TXWSDLClass::CreateByName(className));
  // A call with no matching response class gives no object, and the tool then ends with the usage
  // exit code.
  if (!response) return Usage("no response class " + className + " for the call \"" + args->Call + "\"");
  try {
    response->LoadFromFile(args->File);
    Print(*response, *args);
  } catch (const std::exception& e) {
    // Flushing first makes any partial output come out before the error message.
    std::cout.flush();
    std::cerr << e.what() << "\n";
    return kExitReadFailure;
  }
  std::cout.flush();
  // If writing to standard output failed, the stream is in a failed state and the tool still
  // reports exit code 2.
  return std::cout ? kExitOk : kExitReadFailure;
}
