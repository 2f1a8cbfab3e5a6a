// Helpers for the content tests: the repository's files, a temporary
// folder, and running a content tool.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace iq::content_test {

#ifdef IQTEST_IQC_PATH
inline constexpr const char* kIqcPath = IQTEST_IQC_PATH;
#else
inline constexpr const char* kIqcPath = "";
#endif
#ifdef IQTEST_OBR_PATH
inline constexpr const char* kObrPath = IQTEST_OBR_PATH;
#else
inline constexpr const char* kObrPath = "";
#endif
#ifdef IQTEST_MKNORMS_PATH
inline constexpr const char* kMknormsPath = IQTEST_MKNORMS_PATH;
#else
inline constexpr const char* kMknormsPath = "";
#endif
#ifdef IQTEST_INTROSTRIP_PATH
inline constexpr const char* kIntrostripPath = IQTEST_INTROSTRIP_PATH;
#else
inline constexpr const char* kIntrostripPath = "";
#endif

// The repository's root: IQTEST_SOURCE_DIR as CTest sets it, else the
// current directory.
inline std::filesystem::path SourceDir() {
  const char* dir = std::getenv("IQTEST_SOURCE_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("iq-content-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

struct ToolRun {
  int exit_code = -1;
  std::string output;
  std::string errors;
};

// Runs `command` (arguments single-quoted for the shell) with `environment`
// assignments before it, capturing its output streams in `dir`.
inline ToolRun RunCommand(const std::vector<std::string>& command, const TempDir& dir,
                          const std::vector<std::string>& environment = {}) {
  std::string line = "env";
  for (const std::string& assignment : environment) line += " '" + assignment + "'";
  for (const std::string& word : command) line += " '" + word + "'";
  line += " >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(line.c_str());
  ToolRun run;
  run.exit_code = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run.output = ReadText(dir / "stdout.txt");
  run.errors = ReadText(dir / "stderr.txt");
  return run;
}

}  // namespace iq::content_test
