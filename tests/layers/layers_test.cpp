// The folders of src/ are layers: a file includes headers of its own folder
// and of the folders below it, never of one above (src/CMakeLists.txt links
// them in the same order), and only the hosts include a host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/harness.h"

namespace iq {
namespace {

// From the bottom up.
constexpr std::array kLayers = std::to_array<std::string_view>({
#include "layers.inc"
});

// Position of `folder` in kLayers, counted from the bottom, so a larger index means a higher
// layer. A name that isn't listed gives nullopt, which callers must tell apart from index 0, the
// lowest layer.
std::optional<std::size_t> LayerIndex(std::string_view folder) {
  const auto* found = std::find(kLayers.begin(), kLayers.end(), folder);
  if (found == kLayers.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kLayers.begin());
}

// What is wrong with one line of `file` (its path under src/), or nothing: a
// quoted include names a header by its layer folder, at or below the file's
// own, and only the hosts include a host.
std::optional<std::string> LayerFault(std::string_view file, std::string_view line) {
  constexpr std::string_view kInclude = "#include \"";
  constexpr std::string_view kHosts = "platform/hosts/";
  const std::size_t start = line.find_first_not_of(" \t");
  // The npos test has to come first, since substr throws when its start lies past the end, as it
  // would for a blank line. A commented-out include starts with slashes and so passes as no
  // include.
  if (start == std::string_view::npos || line.substr(start, kInclude.size()) != kInclude) {
    return std::nullopt;
  }
  // The rest of the line stays attached: `header` still holds the closing quote and whatever
  // follows it.
  const std::string_view header = line.substr(start + kInclude.size());
  const std::size_t slash = header.find('/');
  const std::size_t quote = header.find('"');
  // A slash after the closing quote belongs to a trailing comment, not to the path, so `arc.h" //
  // a/b` still counts as having no folder.
  if (slash == std::string_view::npos || slash > quote) return "no layer folder";
  const std::string_view folder = header.substr(0, slash);
  const std::optional<std::size_t> target = LayerIndex(folder);
  if (!target) return std::string(folder) + " is not a layer";
  const std::string_view layer = file.substr(0, file.find('/'));
  // An equal index is allowed, as a layer may include itself. value() throws if the file's own
  // folder isn't in kLayers, so `file` must begin with a listed layer.
  if (*target > LayerIndex(layer).value()) {
    return std::string(folder) + " is above " + std::string(layer);
  }
  // The index can't decide this case, because platform/hosts/ shares the layer of platform/. An
  // include from a lower layer has already returned above: formats/ including a host is reported
  // as a layer fault.
  if (header.starts_with(kHosts) && !file.starts_with(kHosts)) return "a host outside the hosts";
  return std::nullopt;
}

TEST(LayersTest, LayerFaultOfOneLine) {
  struct Case {
    std::string_view file;
    std::string_view line;
    std::optional<std::string_view> fault;
  };
  const Case cases[] = {
      {"screens/a.cpp", "#include \"screens/curtain.h\"", std::nullopt},
      {"screens/a.cpp", "#include \"state/program_state.h\"", std::nullopt},
      {"program/a.cpp", "#include \"formats/question_code.h\"", std::nullopt},
      {"screens/a.cpp", "  #include \"platform/graphics.h\"  // indented", std::nullopt},
      {"screens/a.cpp", "#include <string>", std::nullopt},
      {"screens/a.cpp", "// #include \"evaluation/age_entry.h\"", std::nullopt},
      {"platform/hosts/a.cpp", "#include \"platform/hosts/pacer.h\"", std::nullopt},
      {"platform/hosts/a.cpp", "#include \"platform/host.h\"", std::nullopt},
      {"screens/a.cpp", "#include \"evaluation/age_entry.h\"", "evaluation is above screens"},
      {"state/a.h", "#include \"screens/colour_display.h\"", "screens is above state"},
      {"formats/a.h", "#include \"platform/graphics.h\"", "platform is above formats"},
      {"platform/hosts/a.cpp", "#include \"state/program_state.h\"", "state is above platform"},
      {"program/a.cpp", "#include \"platform/hosts/headless_host.h\"", "a host outside the hosts"},
      {"platform/a.cpp", "#include \"platform/hosts/pacer.h\"", "a host outside the hosts"},
      {"question/a.cpp", "#include \"frame/main_program.h\"", "frame is not a layer"},
      {"question/a.cpp", "#include \"arc.h\"", "no layer folder"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> fault = LayerFault(c.file, c.line);
    // The expected view becomes a string so that both sides have one type; nullopt equals only
    // nullopt, so a line expected to pass fails on any fault text.
    EXPECT_EQ(fault, c.fault ? std::optional<std::string>(*c.fault) : std::nullopt)
        << c.file << ": " << c.line;
  }
}

TEST(LayersTest, EveryFolderOfTheSourcesIsALayer) {
  std::vector<std::string> folders;
  // Not recursive: platform/hosts is no layer of its own and must not be looked up.
  for (const auto& entry : std::filesystem::directory_iterator(test::SourceDir() / "src")) {
    if (entry.is_directory()) folders.push_back(entry.path().filename().string());
  }
  ASSERT_FALSE(folders.empty());
  for (const std::string& folder : folders) {
    // The test below walks only the folders named in kLayers, so one missing from the list would
    // go unchecked there without this.
    EXPECT_TRUE(LayerIndex(folder))
        << "src/" << folder << " is not in the layers of src/CMakeLists.txt";
  }
}

TEST(LayersTest, NoFileIncludesAFolderAboveItsOwn) {
  int files = 0;
  for (const std::string_view layer : kLayers) {
    const std::filesystem::path folder = test::SourceDir() / "src" / layer;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      ++files;
      // Relative to src/, the path starts with the layer name, which LayerFault needs.
      const std::string file = entry.path().lexically_relative(test::SourceDir() / "src").string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::optional<std::string> fault = LayerFault(file, line);
        // The streamed message is evaluated only when the expectation fails, so *fault is never
        // read while empty.
        EXPECT_FALSE(fault) << "src/" << file << ":" << number << ": " << *fault;
      }
    }
  }
  // Without a minimum count, a walk that matched no files would pass.
  EXPECT_GT(files, 100) << "the sources were not found";
}

}  // namespace
}  // namespace iq
