#include "failures/replay_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace iq::test {
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The child: current directory, HOME, TMPDIR and the two captures, then the
// replay binary.
[[noreturn]] void Exec(const fs::path& dir, const fs::path& home, const fs::path& tmp,
                       const std::vector<std::string>& arguments, const fs::path& out,
                       const fs::path& err) {
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 ||
      ::chdir(dir.c_str()) != 0) {
    ::_exit(127);
  }
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

DirectoryContents ReadDirectory(const fs::path& dir) {
  DirectoryContents contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    if (entry.is_directory()) {
      contents[name + "/"] = "";
    } else {
      contents[name] = ReadAll(entry.path());
    }
  }
  return contents;
}

ReplayRun::ReplayRun() {
  std::random_device random;
  root_ = fs::temp_directory_path() /
          ("iqtest-failure-" + std::to_string(random()) + "-" + std::to_string(random()));
  run_ = root_ / "run";
  for (const char* sub : {"run", "home", "tmp", "out"}) fs::create_directories(root_ / sub);
}

ReplayRun::~ReplayRun() {
  std::error_code ignored;
  // A file made unreadable must become removable again.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_, ignored)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

ProcessResult ReplayRun::Run(const std::string& script, const std::vector<std::string>& options) {
  const fs::path script_path = root_ / "out" / "script.txt";
  const fs::path out = root_ / "out" / "stdout.txt";
  const fs::path err = root_ / "out" / "stderr.txt";
  std::ofstream(script_path, std::ios::binary | std::ios::trunc) << script;

  std::vector<std::string> arguments = {IQTEST_REPLAY_PATH};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(script_path.string());

  ProcessResult result;
  const pid_t child = ::fork();
  if (child == 0) Exec(run_, home_dir(), tmp_dir(), arguments, out, err);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = ReadAll(out);
  result.err = ReadAll(err);
  return result;
}

}  // namespace iq::test
