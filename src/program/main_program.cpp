// The entry point and the outermost loop: one start of the program carries
// out runs of the test until the final menu's second item.
#include "program/main_program.h"

#include <cstdio>
#include <new>
#include <string>

#include "evaluation/results.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/host_in_use.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "program/opening.h"
#include "program/start_graphics.h"
#include "question/run_question.h"
#include "state/program_state.h"
#include "state/shutdown.h"

namespace iq {
namespace {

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
  // 2. - 5. The result is not examined: a failed start ends the program at
  //    the first drawing.
  StartGraphics();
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
