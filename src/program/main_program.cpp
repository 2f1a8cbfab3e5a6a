// The entry point and the outermost loop: one start of the program carries
// out runs of the test until the final menu's second item.
#include "program/main_program.h"

#include <array>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "evaluation/results.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "program/opening.h"
#include "question/run_question.h"
#include "state/program_state.h"
#include "state/shutdown.h"

namespace iq {
namespace {

constexpr int16_t kKeepDetectedMode = -1;

// The mode set for each detected adapter. Every screen is laid out for
// 640 x 350; taller modes show it in their upper 350 lines, CGA clips it.
struct AdapterMode {
  int16_t graphDriver;
  const char* adapter;
  int16_t graphMode;
  int16_t colorDisplay;
};
constexpr std::array<AdapterMode, 10> kAdapterModes = {{
    {kCga, "CGA", kKeepDetectedMode, 0},
    {kMcga, "MCGA", 5, 0},
    {kEga, "EGA", 1, 1},
    {kEga64, "EGA with 64 KB", 1, 0},
    {kEgaMono, "EGA monochrome", 3, 0},
    {kIbm8514, "IBM 8514", 0, 0},
    {kHercMono, "Hercules monochrome", 0, 0},
    {kAtt400, "AT&T 400-line", 5, 0},
    {kVga, "VGA", 1, 1},
    {kPc3270, "IBM 3270 PC", 0, 0},
}};

std::optional<AdapterMode> AdapterModeOf(int16_t driver) {
  for (const AdapterMode& row : kAdapterModes) {
    if (row.graphDriver == driver) return row;
  }
  return std::nullopt;
}

// The host is the platform's only for the duration of one RunProgram.
class HostInUse {
 public:
  explicit HostInUse(Host& host) { UseHost(&host); }
  HostInUse(const HostInUse&) = delete;
  HostInUse& operator=(const HostInUse&) = delete;
  ~HostInUse() { UseHost(nullptr); }
};

void Report(const ProgramEnd& end) {
  if (end.message.empty()) return;
  switch (end.stream) {
    case ProgramEnd::Stream::kStdout:
      std::fprintf(stdout, "%s\n", end.message.c_str());
      std::fflush(stdout);
      break;
    case ProgramEnd::Stream::kStderr:
      std::fprintf(stderr, "%s\n", end.message.c_str());
      break;
    case ProgramEnd::Stream::kNone:
      break;
  }
}

}  // namespace

void RunTest() {
  // 1.
  state.score = 0;
  state.questionNumber = 1;
  // 2. - 4.
  DetectGraph(state.graphDriver, state.graphMode);
  const std::optional<AdapterMode> adapter = AdapterModeOf(state.graphDriver);
  if (adapter && adapter->graphMode != kKeepDetectedMode) state.graphMode = adapter->graphMode;
  state.colorDisplay = adapter ? adapter->colorDisplay : int16_t{0};
  // 5. The result is not examined: a failed start ends the program at the
  //    first drawing.
  InitGraph(state.graphDriver, state.graphMode, "");
  // 6.
  ShowTitleScreen();
  // 7.
  if (KeyPressed()) ReadKey();
  // 8.
  state.quitSaveSize = ImageSize(220, 160, 420, 200);
  // 9. RunQuestion opens questionNumberText + ".iqc": 1.iqc ... 60.iqc.
  while (state.questionNumber <= kQuestionCount) {
    state.questionNumberText = std::to_string(state.questionNumber);
    if (state.questionNumber > 1) QuestionChannel().Close();
    RunQuestion();
    ++state.questionNumber;
  }
  // 10. - 12.
  QuestionChannel().Close();
  ShowResults();
  if (state.menuChoice == 2) state.keepRunning = 0;
}

int RunProgram(Host& host) {
  const HostInUse host_in_use(host);
  ResetMachine();
  state = ProgramState{};
  try {
    state.keepRunning = 1;
    while (state.keepRunning > 0) RunTest();
    Shutdown();
  } catch (const ProgramEnd& end) {
    Report(end);
    return end.code;
  } catch (const std::bad_alloc&) {
    // Wherever memory ran out; the stack has given back what it held.
    return ReportHeapExhausted();
  }
}

}  // namespace iq
