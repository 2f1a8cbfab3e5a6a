#include "failures/replay_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/tool_paths.h"

namespace iq::test {
namespace fs = std::filesystem;

namespace {

// The child: current directory, the two captures, the hang alarm, HOME,
// TMPDIR and the limits, then the replay binary.
[[noreturn]] void Exec(const fs::path& dir, const fs::path& home, const fs::path& tmp,
                       const std::vector<std::string>& arguments, const fs::path& out,
                       const fs::path& err, std::size_t address_space_bytes) {
  if (!EnterChild(dir, out, err)) ::_exit(127);
  if (address_space_bytes > 0) {
    const rlimit limit{address_space_bytes, address_space_bytes};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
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
  // Files larger than this are described by size and time of change only.
  constexpr std::uintmax_t kReadLimit_bytes = 1 << 20;
  DirectoryContents contents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      contents[name] = "symlink to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_directory(status)) {
      contents[name + "/"] = "";
    } else if (!fs::is_regular_file(status)) {
      contents[name] = "special file";  // a FIFO, say: never opened
    } else if (entry.file_size() > kReadLimit_bytes) {
      contents[name] = std::to_string(entry.file_size()) + " bytes changed at " +
                       std::to_string(entry.last_write_time().time_since_epoch().count());
    } else {
      contents[name] = ReadText(entry.path());
    }
  }
  return contents;
}

ReplayRun::ReplayRun() : root_("iqtest-failure-"), run_(root_ / "run") {
  for (const char* sub : {"run", "home", "tmp", "out"}) fs::create_directories(root_ / sub);
}

ReplayRun::~ReplayRun() {
  std::error_code ignored;
  // A file made unreadable must become removable again (never what a
  // symbolic link points to); root_ then removes the whole area.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_.path(), ignored)) {
    if (entry.is_symlink(ignored)) continue;
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
}

ProcessResult ReplayRun::Run(const std::string& script, const std::vector<std::string>& options) {
  std::ofstream(script_path(), std::ios::binary | std::ios::trunc) << script;
  return RunScriptAt(script_path(), options);
}

ProcessResult ReplayRun::RunScriptAt(const fs::path& script_path,
                                     const std::vector<std::string>& options) {
  const fs::path out = root_ / "out" / "stdout.txt";
  const fs::path err = root_ / "out" / "stderr.txt";
  std::vector<std::string> arguments = {ToolPath("iqtest-replay")};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(script_path.string());

  const pid_t child = ::fork();
  if (child == 0) Exec(run_, home_dir(), tmp_dir(), arguments, out, err, address_space_bytes_);
  return WaitForChild(child, out, err);
}

}  // namespace iq::test
