#include "support/fuzz_machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/start_graphics.h"
#include "state/program_state.h"

namespace iq::fuzz {

namespace {

// Arguments of libFuzzer that name files or directories.
constexpr std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict="};

std::string Absolute(const std::string& path) {
  // A trailing slash (an artifact prefix names a directory) is kept.
  const bool slash = !path.empty() && path.back() == '/';
  std::string absolute = std::filesystem::absolute(path).lexically_normal().string();
  if (slash && (absolute.empty() || absolute.back() != '/')) absolute += '/';
  return absolute;
}

std::string AbsoluteArgument(const std::string& argument) {
  if (argument.empty()) return argument;
  if (argument[0] != '-') return Absolute(argument);
  for (const std::string_view flag : kPathFlags) {
    if (argument.starts_with(flag)) {
      return std::string(flag) + Absolute(argument.substr(flag.size()));
    }
  }
  return argument;
}

}  // namespace

void EnterWorkDirectory(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  // The rewritten arguments live as long as the process.
  static std::vector<std::string> arguments;
  static std::vector<char*> pointers;
  bool artifact_prefix = false;
  for (int i = 0; i < *argc; ++i) {
    const std::string argument = (*argv)[i];
    artifact_prefix = artifact_prefix || argument.starts_with("-artifact_prefix=");
    arguments.push_back(i == 0 ? argument : AbsoluteArgument(argument));
  }
  if (!artifact_prefix) arguments.push_back("-artifact_prefix=" + Absolute("./"));
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(arguments.size());
  *argv = pointers.data();

  std::random_device random;
  const fs::path dir = fs::temp_directory_path() /
                       ("iqtest-fuzz-" + std::to_string(random()) + "-" + std::to_string(random()));
  fs::create_directories(dir);
  // Removed when the process exits normally (a crash leaves it for a look).
  static const struct Remover {
    fs::path path;
    ~Remover() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remover{dir};
  fs::current_path(dir);
  for (const char* name : {kDriverFileName, kTriplexFileName}) RestoreDataFile(name);
}

void RestoreDataFile(const char* name) {
  std::filesystem::copy_file(std::filesystem::path(IQTEST_DATA_DIR) / name, name,
                             std::filesystem::copy_options::overwrite_existing);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) Finding("cannot write " + name);
}

void Finding(const std::string& what) {
  std::fprintf(stderr, "iqtest fuzz finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

FuzzMachine::FuzzMachine(Limits limits) : limits_(limits), session_(host_) {
  host_.SetLimit(limits.virtual_us);
  host_.SetWatcher([this](int64_t now_us, bool waiting) {
    if (++hand_overs_ > limits_.hand_overs) throw StepLimitReached{hand_overs_};
    if (watcher_) watcher_(now_us, waiting);
  });
  state = ProgramState{};
}

bool FuzzMachine::StartGraphics(int16_t driver) {
  host_.options().driver = driver;
  return iq::StartGraphics();
}

RunResult FuzzMachine::Run(const std::function<void()>& fn) {
  RunResult result;
  try {
    fn();
  } catch (const ProgramEnd& end) {
    result.outcome = Outcome::kEnded;
    result.end = end;
  } catch (const VirtualTimeLimit&) {
    result.outcome = Outcome::kTimeLimit;
  } catch (const StepLimitReached&) {
    result.outcome = Outcome::kStepLimit;
  } catch (const InputEnded&) {
    result.outcome = Outcome::kInputEnded;
  }
  return result;
}

void CheckScreen() {
  const Framebuffer& screen = Screen();
  const std::size_t size = screen.pixels.size();
  IQ_FUZZ_CHECK(size == static_cast<std::size_t>(screen.width_px) *
                            static_cast<std::size_t>(screen.height_px));
  // The OR of all pixels, eight at a time and without a test per pixel (the
  // fuzzer's instrumentation makes each test costly): an index above 15
  // leaves a bit in some high nibble.
  uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, screen.pixels.data() + i, sizeof word);
    any |= word;
  }
  for (; i < size; ++i) any |= screen.pixels[i];
  IQ_FUZZ_CHECK((any & 0xF0F0F0F0F0F0F0F0ULL) == 0);
}

void RequireFinished(const RunResult& result, const char* what) {
  if (result.outcome == Outcome::kTimeLimit) Finding(std::string(what) + ": virtual time limit");
  if (result.outcome == Outcome::kStepLimit) Finding(std::string(what) + ": hand-over limit");
}

}  // namespace iq::fuzz
