// RunQuestion on arbitrary question-file bytes, in colour and in mono, with
// the left button held so that the answer selection confirms at the end of
// its first blink pass. Every file must draw its question and come back
// with an answer cell; nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "question/run_question.h"
#include "state/program_state.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

constexpr uint16_t kLeftButton = 1;

void RunOnce(int16_t driver) {
  fuzz::FuzzMachine machine;
  IQ_FUZZ_CHECK(machine.StartGraphics(driver));
  state.questionNumber = 1;
  state.questionNumberText = "1";
  SetMouseButtons(kLeftButton);
  const fuzz::RunResult result = machine.Run([] {
    RunQuestion();
    QuestionChannel().Close();
  });
  fuzz::RequireFinished(result, "RunQuestion");
  IQ_FUZZ_CHECK(result.outcome == fuzz::Outcome::kReturned);
  IQ_FUZZ_CHECK(state.cursorCell >= 1 && state.cursorCell <= 8);
  IQ_FUZZ_CHECK(state.score == (state.cursorCell == state.correctAnswer ? 1 : 0));
  IQ_FUZZ_CHECK(!Pointer().Visible());
  fuzz::CheckScreen();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile("1.iqc", bytes);
  RunOnce(kVga);
  RunOnce(kEga64);
  return 0;
}
