// Every way a data file can be missing, unreadable or broken, each on the
// real program (iqtest-replay) in a scratch directory holding copies of the
// data files with one of them broken. A run-time error ends the program at
// once with its report on standard error and the error number as exit code;
// a failed graphics start ends it at the first drawing with the kernel's
// message and exit code 1; the broken files that are no error let the whole
// run go on to the final menu's second item. Nothing is ever written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "failures/replay_run.h"
#include "fixtures/run/input_script.h"
#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"
#include "support/tool_run.h"

namespace iq::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kBgiMessage = "BGI Error: Graphics not initialized (use InitGraph)\n";

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The data files of a whole run: the kernel's files, the pictures and the
// table from data/, and sixty question files without drawing commands whose
// right answer is never cell 1, where the answers of the script land (the
// sixty of data/ are not needed to reach any failure).
void CopyRunFiles(const fs::path& dir) {
  for (const char* name : {"IQVGA.DRV", "TRIP.CHR", "OBR1.OBR", "OBR2.OBR", "tabvys.iqc"}) {
    fs::copy_file(SourceDir() / "data" / name, dir / name, fs::copy_options::overwrite_existing);
  }
  for (int q = 1; q <= kQuestionCount; ++q) {
    Write(dir / (std::to_string(q) + ".iqc"), QuestionFileBytes(2 + q % 5));
  }
}

// A whole run: the title after its picture, the age, sixty answers, the two
// result screens and the menu's second item. `after_questions` goes in after
// the sixtieth answer (a check of the state, say).
std::string WholeRunScript(const std::string& after_questions) {
  std::string script = "wait 8000\nkey ENTER\nwait 3000\nkey ENTER\n";
  for (int q = 1; q <= kQuestionCount; ++q) {
    script += "until questionNumber " + std::to_string(q) + " 30000\nwait 1500\nkey ENTER\n";
  }
  script += after_questions;
  script += "wait 6000\nkey ENTER\nwait 4000\nkey ENTER\n";
  script += "until menuChoice 1 10000\nkey DOWN\nuntil menuChoice 2 5000\nkey ENTER\n";
  // Long enough for the program to end; if it does not, the script runs out (124).
  script += "wait 60000\n";
  return script;
}

// --- Ways to break a file -----------------------------------------------------

using Breakage = std::function<void(const fs::path& dir)>;

Breakage Unbroken() {
  return [](const fs::path&) {};
}

Breakage Missing(const std::string& name) {
  return [name](const fs::path& dir) { fs::remove(dir / name); };
}

Breakage DirectoryNamed(const std::string& name) {
  return [name](const fs::path& dir) {
    fs::remove(dir / name);
    fs::create_directory(dir / name);
  };
}

Breakage Unreadable(const std::string& name) {
  return [name](const fs::path& dir) { fs::permissions(dir / name, fs::perms::none); };
}

Breakage Contents(const std::string& name, const std::string& bytes) {
  return [name, bytes](const fs::path& dir) { Write(dir / name, bytes); };
}

// The first `size` bytes of the copied file.
Breakage CutTo(const std::string& name, std::size_t size) {
  return [name, size](const fs::path& dir) {
    Write(dir / name, ReadText(dir / name).substr(0, size));
  };
}

// A FIFO of that name: opening it for reading would wait for a writer.
Breakage Fifo(const std::string& name) {
  return [name](const fs::path& dir) {
    fs::remove(dir / name);
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
  };
}

Breakage LinkTo(const std::string& name, const std::string& target) {
  return [name, target](const fs::path& dir) {
    fs::remove(dir / name);
    fs::create_symlink(target, dir / name);
  };
}

// The copied file made `size` bytes long by a hole of zeros after its end.
Breakage GrownTo(const std::string& name, std::uintmax_t size) {
  return [name, size](const fs::path& dir) { fs::resize_file(dir / name, size); };
}

// The copied file with the byte at `offset` changed to `value`.
Breakage ByteChanged(const std::string& name, std::size_t offset, char value) {
  return [name, offset, value](const fs::path& dir) {
    std::string bytes = ReadText(dir / name);
    bytes.at(offset) = value;
    Write(dir / name, bytes);
  };
}

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

std::string Repeat(std::size_t count, char c) { return std::string(count, c); }

// A 9.9 MB font whose 95 characters all start at one run of 3.3 million
// draw commands.
std::string OneLongSharedStrokeRun() {
  std::string font = Bytes({'I', 'Q', 'C', 'H', 'R', 0x1A, 1, 0, 32, 95, 6, 5, -16, 9, 16, 0});
  for (int i = 0; i < 95; ++i) font += Bytes({0, 0, 20, -10});
  for (int i = 0; i < 3'300'000; ++i) font += Bytes({2, 1, 1});
  return font + Bytes({0, 0, 0});
}

constexpr std::uintmax_t kOneGigabyte = std::uintmax_t{1} << 30;

// --- The table ---------------------------------------------------------------

struct FailureCase {
  const char* name;
  Breakage breakage;
  int exit_code;
  const char* out;  // exact standard output
  const char* err;  // exact standard error
  std::string after_questions = "";
  bool needs_permissions = false;         // reading must be refusable (not so for root)
  std::vector<std::string> options = {};  // of iqtest-replay
  // Runs with 128 MB of address space (not under AddressSanitizer, which
  // needs far more), so that a file read whole or decoded many times over
  // ends in an exhausted heap instead of passing unseen.
  bool memory_bound = false;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

const FailureCase kCases[] = {
    // Missing files.
    {"FirstQuestionMissing", Missing("1.iqc"), 2, "", "Runtime error 002 at open 1.iqc.\n"},
    {"QuestionSeventeenMissing", Missing("17.iqc"), 2, "", "Runtime error 002 at open 17.iqc.\n"},
    {"LastQuestionMissing", Missing("60.iqc"), 2, "", "Runtime error 002 at open 60.iqc.\n"},
    {"TableMissing", Missing("tabvys.iqc"), 2, "", "Runtime error 002 at open tabvys.iqc.\n"},
    {"TitlePictureMissing", Missing("OBR1.OBR"), 2, "", "Runtime error 002 at open OBR1.OBR.\n"},
    {"IntroPictureMissing", Missing("OBR2.OBR"), 2, "", "Runtime error 002 at open OBR2.OBR.\n"},
    {"DriverFileMissing", Missing("IQVGA.DRV"), 1, kBgiMessage, ""},
    {"FontFileMissingIsNoError", Missing("TRIP.CHR"), 0, "", ""},
    // No adapter detected: the same failed graphics start.
    {"NoAdapterDetected", Unbroken(), 1, kBgiMessage, "", "", false, {"--driver", "0"}},
    // Files that cannot be opened: a directory of that name, no read permission.
    {"FirstQuestionIsADirectory", DirectoryNamed("1.iqc"), 5, "",
     "Runtime error 005 at open 1.iqc.\n"},
    {"TableIsADirectory", DirectoryNamed("tabvys.iqc"), 5, "",
     "Runtime error 005 at open tabvys.iqc.\n"},
    {"TitlePictureIsADirectory", DirectoryNamed("OBR1.OBR"), 5, "",
     "Runtime error 005 at open OBR1.OBR.\n"},
    {"DriverFileIsADirectory", DirectoryNamed("IQVGA.DRV"), 1, kBgiMessage, ""},
    {"FontFileIsADirectoryIsNoError", DirectoryNamed("TRIP.CHR"), 0, "", ""},
    {"QuestionSeventeenUnreadable", Unreadable("17.iqc"), 5, "",
     "Runtime error 005 at open 17.iqc.\n", "", true},
    {"TableUnreadable", Unreadable("tabvys.iqc"), 5, "", "Runtime error 005 at open tabvys.iqc.\n",
     "", true},
    {"IntroPictureUnreadable", Unreadable("OBR2.OBR"), 5, "",
     "Runtime error 005 at open OBR2.OBR.\n", "", true},
    {"DriverFileUnreadable", Unreadable("IQVGA.DRV"), 1, kBgiMessage, "", "", true},
    // Question files that end before their 255: the commands end there and
    // the question is answered as any other.
    {"QuestionEndsAfterItsHeader", Contents("1.iqc", Bytes({1, 6})), 0, "", ""},
    {"QuestionEndsInsideACommand", Contents("1.iqc", Bytes({1, 6, 7, 2, 5, 5, 9, 1, 50, 30})), 0,
     "", ""},
    {"QuestionEndsBeforeIts255", Contents("60.iqc", Bytes({1, 8, 7, 1, 3, 5, 10, 1, 50, 30, 20})),
     0, "", ""},
    // A background number outside 1 to 12, or none at all before the end of
    // the file (read as 26): the frame without a picture, no error.
    {"QuestionWithBackground13", Contents("1.iqc", Bytes({2, 6, 7, 1, 13, 255})), 0, "", ""},
    {"QuestionEndsBeforeItsBackground", Contents("1.iqc", Bytes({2, 6, 7, 1})), 0, "", ""},
    // A stored 227 in the table is read as 27.
    {"TableWith227AtThePositionRead", Contents("tabvys.iqc", Repeat(12, '\x28') + '\xe3'), 0, "",
     "", "until tableValue 27 10000\n"},
    // A table shorter than the position read: every read past its end is 26.
    // With no right answer in this run (the answers are all cell 1 and no
    // question's answer is cell 1) the age 18.0 reads position 13.
    {"TableShorterThanThePositionRead", CutTo("tabvys.iqc", 12), 0, "", "",
     "until tableValue 26 10000\n"},
    {"TableEmpty", Contents("tabvys.iqc", ""), 0, "", "", "until tableValue 26 10000\n"},
    // Pictures: empty, and a 26 where a row begins.
    {"TitlePictureEmpty", Contents("OBR1.OBR", ""), 0, "", ""},
    {"IntroPictureEmpty", Contents("OBR2.OBR", ""), 0, "", ""},
    {"TitlePictureWith26AtARowStart",
     Contents("OBR1.OBR", Repeat(256, '0') + '\x1a' + Repeat(600, '0')), 0, "", ""},
    {"IntroPictureWith26AtARowStart",
     Contents("OBR2.OBR", Repeat(282 * 2, '1') + '\x1a' + Repeat(282, '1')), 0, "", ""},
    // Names that lead to no regular file: a FIFO would block the open, a
    // device would never end. Each is a file that cannot be read.
    {"DriverFileIsAFifo", Fifo("IQVGA.DRV"), 1, kBgiMessage, ""},
    {"FontFileIsAFifoIsNoError", Fifo("TRIP.CHR"), 0, "", ""},
    {"TitlePictureIsAFifo", Fifo("OBR1.OBR"), 5, "", "Runtime error 005 at open OBR1.OBR.\n"},
    {"IntroPictureIsAFifo", Fifo("OBR2.OBR"), 5, "", "Runtime error 005 at open OBR2.OBR.\n"},
    {"FirstQuestionIsAFifo", Fifo("1.iqc"), 5, "", "Runtime error 005 at open 1.iqc.\n"},
    {"TableIsAFifo", Fifo("tabvys.iqc"), 5, "", "Runtime error 005 at open tabvys.iqc.\n"},
    {"FirstQuestionLinksToDevZero", LinkTo("1.iqc", "/dev/zero"), 5, "",
     "Runtime error 005 at open 1.iqc.\n"},
    {"IntroPictureLinksToDevZero", LinkTo("OBR2.OBR", "/dev/zero"), 5, "",
     "Runtime error 005 at open OBR2.OBR.\n"},
    {"DriverFileLinksToDevZero",
     LinkTo("IQVGA.DRV", "/dev/zero"),
     1,
     kBgiMessage,
     "",
     "",
     false,
     {},
     true},
    {"DriverFileLinksToDevUrandom",
     LinkTo("IQVGA.DRV", "/dev/urandom"),
     1,
     kBgiMessage,
     "",
     "",
     false,
     {},
     true},
    {"FontFileLinksToDevZeroIsNoError",
     LinkTo("TRIP.CHR", "/dev/zero"),
     0,
     "",
     "",
     "",
     false,
     {},
     true},
    {"FontFileLinksToDevUrandomIsNoError",
     LinkTo("TRIP.CHR", "/dev/urandom"),
     0,
     "",
     "",
     "",
     false,
     {},
     true},
    // Kernel files too long for their format are malformed, unread beyond
    // their size cap: a failed start, or the bitmap font for the title.
    {"DriverFileOfAGigabyte",
     GrownTo("IQVGA.DRV", kOneGigabyte),
     1,
     kBgiMessage,
     "",
     "",
     false,
     {},
     true},
    {"FontFileOfAGigabyteIsNoError",
     GrownTo("TRIP.CHR", kOneGigabyte),
     0,
     "",
     "",
     "",
     false,
     {},
     true},
    {"FontFileWithOneLongSharedStrokeRunIsNoError",
     Contents("TRIP.CHR", OneLongSharedStrokeRun()),
     0,
     "",
     "",
     "",
     false,
     {},
     true},
    {"FontFileWithNoCharactersIsNoError", ByteChanged("TRIP.CHR", 9, 0), 0, "", ""},
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr std::size_t kBoundedMemory_bytes = std::size_t{128} << 20;

// True when the file cannot be opened for reading (false for root, whom
// permissions do not stop).
bool ReadRefused(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file == nullptr;
}

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EndsAsItShouldAndWritesNothing) {
  const FailureCase& c = GetParam();
  ReplayRun run;
  CopyRunFiles(run.run_dir());
  c.breakage(run.run_dir());
  if (c.needs_permissions) {
    for (const auto& entry : fs::directory_iterator(run.run_dir())) {
      if ((entry.status().permissions() & fs::perms::owner_read) == fs::perms::none &&
          !ReadRefused(entry.path())) {
        GTEST_SKIP() << "permissions do not stop this user from reading (running as root?)";
      }
    }
  }
  const DirectoryContents before = ReadDirectory(run.run_dir());
  if (c.memory_bound && !kUnderAddressSanitizer) run.LimitAddressSpace(kBoundedMemory_bytes);

  const ProcessResult result = run.Run(WholeRunScript(c.after_questions), c.options);

  EXPECT_EQ(result.signal, 0) << "killed by signal " << result.signal;
  EXPECT_EQ(result.exit_code, c.exit_code) << "stderr: " << result.err;
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(ReadDirectory(run.run_dir()), before);
  EXPECT_TRUE(ReadDirectory(run.home_dir()).empty());
  EXPECT_TRUE(ReadDirectory(run.tmp_dir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& param) {
                           return std::string(param.param.name);
                         });

// The whole-run script itself reaches the final menu and ends with exit 0
// when nothing is broken, so every case above differs from it in one file.
TEST(FailureScript, UnbrokenFilesRunToTheEnd) {
  ReplayRun run;
  CopyRunFiles(run.run_dir());
  const DirectoryContents before = ReadDirectory(run.run_dir());
  const ProcessResult result = run.Run(WholeRunScript("until score 0 1000\n"));
  EXPECT_EQ(result.exit_code, 0) << "stderr: " << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadDirectory(run.run_dir()), before);
}

// Hostile replay scripts: each ends at once with a clear error (exit 125),
// or, for a byte order mark, is no error at all; the program's folder stays
// as it was.
struct ScriptCase {
  const char* name;
  // Puts the script at the path (a file written, a FIFO made, ...).
  std::function<void(const fs::path& script)> make;
  int exit_code;
  const char* err;  // exact standard error, "@" standing for the script's path
};

std::ostream& operator<<(std::ostream& os, const ScriptCase& c) { return os << c.name; }

std::function<void(const fs::path&)> ScriptText(const std::string& text) {
  return [text](const fs::path& script) { Write(script, text); };
}

const ScriptCase kScriptCases[] = {
    {"ByteOrderMarkIsSkipped", ScriptText("\xEF\xBB\xBF" + WholeRunScript("")), 0, ""},
    {"ControlCharactersAreShownEscaped", ScriptText("wait 1\nwa\0it\x1b[2J 5\n"s), 125,
     "iqtest-replay: @:2: unknown command 'wa\\x00it\\x1b[2J'\n"},
    {"WaitLongerThanADay", ScriptText("wait 5\nwait 1000000000000\n"), 125,
     "iqtest-replay: @:2: the time must be a whole number of milliseconds up to a day "
     "(86400000), not '1000000000000'\n"},
    {"UntilLimitLongerThanADay", ScriptText("until score 1 86400001\n"), 125,
     "iqtest-replay: @:1: the limit must be a whole number of milliseconds up to a day "
     "(86400000), not '86400001'\n"},
    {"ScriptIsAFifo", [](const fs::path& script) { ASSERT_EQ(::mkfifo(script.c_str(), 0644), 0); },
     125, "iqtest-replay: @ is not a regular file\n"},
    {"ScriptLinksToDevZero",
     [](const fs::path& script) { fs::create_symlink("/dev/zero", script); }, 125,
     "iqtest-replay: @ is not a regular file\n"},
    {"ScriptIsADirectory", [](const fs::path& script) { fs::create_directory(script); }, 125,
     "iqtest-replay: @ is not a regular file\n"},
    {"ScriptLongerThanFourMegabytes",
     [](const fs::path& script) {
       Write(script, "wait 1\n");
       fs::resize_file(script, (std::uintmax_t{4} << 20) + 1);
     },
     125, "iqtest-replay: @ is longer than a script may be (4194304 bytes)\n"},
};

class ReplayScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ReplayScriptTest, EndsWithItsErrorAndWritesNothing) {
  const ScriptCase& c = GetParam();
  ReplayRun run;
  CopyRunFiles(run.run_dir());
  const fs::path script = run.script_path().parent_path() / "hostile-script";
  c.make(script);
  const DirectoryContents before = ReadDirectory(run.run_dir());

  const ProcessResult result = run.RunScriptAt(script);

  std::string err = c.err;
  if (const std::size_t at = err.find('@'); at != std::string::npos) {
    err.replace(at, 1, script.string());
  }
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exit_code, c.exit_code);
  EXPECT_EQ(result.err, err);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(ReadDirectory(run.run_dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayScriptTest, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& param) {
                           return std::string(param.param.name);
                         });

// With too little memory the program ends with the heap's run-time error,
// wherever the allocation that failed was (even before main), never with an
// abort. From the smallest address space in which the whole run succeeds,
// down in steps of a page or two until the system's loader cannot even map
// the program: every run ends with exit 0, the report and 203, or the
// loader's own complaint (127) before any of our code ran.
TEST(HeapExhaustion, EndsWithRunTimeError203AtEveryLimit) {
  if (kUnderAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs a vast address space";
  ReplayRun run;
  CopyRunFiles(run.run_dir());
  const std::string script = WholeRunScript("");
  const auto run_with = [&](std::size_t bytes) {
    run.LimitAddressSpace(bytes);
    return run.Run(script);
  };
  // The smallest limit that lets the whole run through, to 8 KB.
  std::size_t enough = std::size_t{512} << 20;
  ASSERT_EQ(run_with(enough).exit_code, 0);
  std::size_t too_little = 0;
  while (enough - too_little > 8192) {
    const std::size_t middle = (enough + too_little) / 2;
    (run_with(middle).exit_code == 0 ? enough : too_little) = middle;
  }
  int reports = 0;
  for (std::size_t bytes = enough; bytes > 8192; bytes -= 8192) {
    const ProcessResult result = run_with(bytes);
    ASSERT_EQ(result.signal, 0) << bytes << " bytes: " << result.err;
    if (result.exit_code == 127) break;  // the loader: below anything we can do
    if (result.exit_code == 0) continue;
    EXPECT_EQ(result.exit_code, kErrHeapOverflow) << bytes << " bytes: " << result.err;
    EXPECT_EQ(result.err, "Runtime error 203 at heap allocation.\n") << bytes << " bytes";
    EXPECT_EQ(result.out, "") << bytes << " bytes";
    ++reports;
  }
  EXPECT_GT(reports, 0);
}

// In-process, where the machine can be looked at after the end: a run-time
// error ends the program without leaving graphics mode (the text mode is
// never entered), and the answers given so far lead to no result.
struct InProcessCase {
  const char* missing;
  int16_t question_reached;  // questionNumber when the program ended
};

std::ostream& operator<<(std::ostream& os, const InProcessCase& c) { return os << c.missing; }

class RunTimeErrorTest : public MachineTest, public ::testing::WithParamInterface<InProcessCase> {};

TEST_P(RunTimeErrorTest, EndsInGraphicsModeWithoutAResult) {
  const InProcessCase& c = GetParam();
  CopyRunFiles(temp_dir);
  std::filesystem::remove(temp_dir / c.missing);
  InputScript script(host);
  for (int key = 0; key < 2 + kQuestionCount; ++key) script.Key(kKeyEnter);
  int code = -1;
  const RunResult result = Run([&] { code = RunProgram(host); }, 3'600'000);
  ASSERT_TRUE(result.returned);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(GraphicsActive());
  EXPECT_EQ(host.text_mode_entries(), 0);
  EXPECT_EQ(state.questionNumber, c.question_reached);
  EXPECT_EQ(state.iqText, "");  // no result was computed
}

INSTANTIATE_TEST_SUITE_P(Files, RunTimeErrorTest,
                         ::testing::Values(InProcessCase{"OBR2.OBR", 1}, InProcessCase{"1.iqc", 1},
                                           InProcessCase{"17.iqc", 17},
                                           InProcessCase{"tabvys.iqc", 61}),
                         [](const ::testing::TestParamInfo<InProcessCase>& param) {
                           std::string name = param.param.missing;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace iq::test
