// The command line of the tools that turn one input into one output file:
// "FLAG INPUT -o OUTPUT", in either order. Header-only, so that the tools
// built on their own (mkdriver, mktrip) can use it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace iq {

struct InputAndOutput {
  std::string input;
  std::string output;
};

// Nothing when an argument is unknown, a value is missing, or either is empty.
inline std::optional<InputAndOutput> ParseInputAndOutput(int argc, char** argv,
                                                         std::string_view input_flag) {
  if (argc % 2 == 0) return std::nullopt;
  InputAndOutput args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (flag == input_flag) {
      args.input = argv[i + 1];
    } else if (flag == "-o") {
      args.output = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (args.input.empty() || args.output.empty()) return std::nullopt;
  return args;
}

}  // namespace iq
