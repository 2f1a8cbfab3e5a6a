// SIGTERM ends the program on every screen: the window host looks for an
// ending signal at each hand-over (EndSignals::EndProgramIfSignalled), and
// every loop of every screen hands over, so a signal that arrives anywhere
// ends the program at the next one, with 128 + 15. Run on the headless host
// with the window host's look at each hand-over; the signal is a real one,
// raised while the screen shows.
#include "platform/hosts/end_signals.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>

#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/machine.h"
#include "platform/screen_kind.h"
#include "program/main_program.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {

// For gtest's messages, found beside ScreenKind.
void PrintTo(ScreenKind kind, std::ostream* os) { *os << ScreenKindName(kind); }

namespace {

constexpr int kIdlePolls = 4;      // polls with an empty keyboard before the next key
constexpr int kSettledPasses = 3;  // hand-overs on the screen before the signal

class EndSignalsTest : public test::MachineTest,
                       public ::testing::WithParamInterface<ScreenKind> {};

TEST_P(EndSignalsTest, SigtermEndsTheProgramOnTheScreen) {
  const ScreenKind target = GetParam();
  test::WriteRunFiles();
  test::CorrectAnswers correct{};
  correct.fill(2);
  test::WriteQuestionFiles(correct);

  const EndSignals signals;
  int idle = 0;
  int on_target = 0;
  bool raised = false;
  int hand_overs_after = 0;  // since the signal
  ScreenKind last_seen = ScreenKind::kNone;
  host.SetWatcher([&](int64_t, bool waiting) {
    last_seen = CurrentScreen();
    if (raised) ++hand_overs_after;
    EndSignals::EndProgramIfSignalled();  // as the window host's Advance
    if (CurrentScreen() == target && ++on_target == kSettledPasses) {
      raised = true;
      ASSERT_EQ(std::raise(SIGTERM), 0);
      return;
    }
    if (PendingKeyBytes() > 0 || !waiting || ++idle < kIdlePolls) return;
    idle = 0;
    // ENTER leads on everywhere; the dialog comes from ESC in question 2.
    const bool open_dialog = target == ScreenKind::kQuitDialog &&
                             CurrentScreen() == ScreenKind::kQuestion && state.questionNumber == 2;
    PushKeyByte(open_dialog ? kKeyEsc : kKeyEnter);
  });
  int code = -1;
  const test::RunResult run = Run([&] { code = RunProgram(host); }, 600'000);

  ASSERT_TRUE(run.returned);
  ASSERT_TRUE(raised) << "the screen never showed";
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_EQ(last_seen, target);
  EXPECT_EQ(hand_overs_after, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EndSignalsTest,
                         ::testing::Values(ScreenKind::kTitle, ScreenKind::kBusy,
                                           ScreenKind::kAgeEntry, ScreenKind::kQuestion,
                                           ScreenKind::kQuitDialog, ScreenKind::kSummary,
                                           ScreenKind::kCategoryTable, ScreenKind::kFinalMenu),
                         [](const ::testing::TestParamInfo<ScreenKind>& param) {
                           std::string name(ScreenKindName(param.param));
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace iq
