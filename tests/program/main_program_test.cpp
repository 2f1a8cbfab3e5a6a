// The main program and its run loop, in-process on the headless host: the
// mode chosen for every adapter, the graphics start of every run, the key
// discarded before the first question, the sixty question files, the score
// of each run, the results and the ways the program ends.
#include "program/main_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/run/input_script.h"
#include "fixtures/run/run_files.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

// What RunProgram returned and printed.
struct ProgramRun {
  test::RunResult run;
  int exit_code = -1;
  std::string out, err;
};

class MainProgramTest : public test::MachineTest {
 protected:
  ProgramRun RunWholeProgram(int64_t limit_ms = 900'000) {
    ProgramRun p;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.run = Run([&] { p.exit_code = RunProgram(host); }, limit_ms);
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
  }

  // Calls `act` once, at the first hand-over at which `when` holds.
  void Once(std::function<bool()> when, std::function<void()> act) {
    host.SetWatcher(
        [when = std::move(when), act = std::move(act), done = false](int64_t, bool) mutable {
          if (done || !when()) return;
          done = true;
          act();
        });
  }
};

// The title picture of WriteRunFiles is two rows of set pixels; its last
// pixel marks the title's key wait.
bool AtTitleWait() { return GetPixel(615, 62) == 15; }

struct AdapterCase {
  int16_t driver;
  int16_t graphMode;
  int width_px, height_px, colors;
  int16_t colorDisplay;
};
// The mode and rendition of each adapter; the screen is the mode's.
constexpr AdapterCase kAdapters[] = {
    {kCga, 4, 640, 200, 2, 0},      {kMcga, 5, 640, 480, 2, 0},    {kEga, 1, 640, 350, 16, 1},
    {kEga64, 1, 640, 350, 4, 0},    {kEgaMono, 3, 640, 350, 2, 0}, {kIbm8514, 0, 640, 480, 256, 0},
    {kHercMono, 0, 720, 348, 2, 0}, {kAtt400, 5, 640, 400, 2, 0},  {kVga, 1, 640, 350, 16, 1},
    {kPc3270, 0, 720, 350, 2, 0},
};

TEST_F(MainProgramTest, EveryAdapterGetsItsModeAndRendition) {
  test::WriteRunFiles();
  for (const AdapterCase& a : kAdapters) {
    SCOPED_TRACE("driver " + std::to_string(a.driver));
    host.options().driver = a.driver;
    AdapterCase seen{};
    int frame_fill = -1, words_red = -1, words_white = -1, left_edge_bottom = -1;
    Once(AtTitleWait, [&] {
      seen = {state.graphDriver,  state.graphMode, Screen().width_px,
              Screen().height_px, Screen().colors, state.colorDisplay};
      frame_fill = GetPixel(10, 50);
      words_red = CountColor(70, 50, 250, 150, 12);
      words_white = CountColor(70, 50, 250, 150, 15);
      left_edge_bottom = GetPixel(1, a.height_px - 1);
      PushKeyByte(kKeyEsc);
      PushKeyByte('A');
    });
    const ProgramRun p = RunWholeProgram(30'000);
    host.SetWatcher(nullptr);
    ASSERT_EQ(p.exit_code, 0) << "ESC and A on the title";
    EXPECT_EQ(seen.driver, a.driver);
    EXPECT_EQ(seen.graphMode, a.graphMode);
    EXPECT_EQ(seen.width_px, a.width_px);
    EXPECT_EQ(seen.height_px, a.height_px);
    EXPECT_EQ(seen.colors, a.colors);
    EXPECT_EQ(seen.colorDisplay, a.colorDisplay);
    EXPECT_EQ(frame_fill, a.colorDisplay == 1 ? 1 : 0) << "blue inside the frame in colour";
    if (a.colorDisplay == 1) {
      EXPECT_GT(words_red, 0);
    } else {
      EXPECT_EQ(words_red, 0) << "the mono rendition uses only 0 and 15";
      EXPECT_GT(words_white, 0);
    }
    // On the 200 lines of CGA the frame runs off the bottom; elsewhere the
    // last line lies below it.
    EXPECT_EQ(left_edge_bottom, a.height_px < 302 ? 15 : frame_fill);
    EXPECT_FALSE(GraphicsActive());
    EXPECT_TRUE(InTextMode());
  }
}

TEST_F(MainProgramTest, FailedGraphicsStartEndsAtTheFirstDrawing) {
  test::WriteRunFiles();
  const struct {
    const char* what;
    int16_t driver;
    bool driver_file;
    int16_t colorDisplay;  // from the detected driver, whatever the start did
  } kCases[] = {{"no adapter", kDetect, true, 0}, {"no driver file", kVga, false, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    host.options().driver = c.driver;
    if (!c.driver_file) std::filesystem::remove(temp_dir / kDriverFileName);
    const ProgramRun p = RunWholeProgram(10'000);
    EXPECT_EQ(p.exit_code, 1);
    EXPECT_EQ(p.out, std::string(kGraphicsNotInitialized) + "\n");
    EXPECT_EQ(p.err, "");
    EXPECT_EQ(state.colorDisplay, c.colorDisplay);
  }
}

// RunProgram installs its host for the run and gives back the one in use
// before (here the fixture's own session on the same host).
TEST_F(MainProgramTest, GivesBackTheHostInUseBefore) {
  test::WriteRunFiles();
  host.options().driver = kDetect;  // ends at the first drawing
  const ProgramRun p = RunWholeProgram(10'000);
  EXPECT_EQ(p.exit_code, 1);
  EXPECT_EQ(&CurrentHost(), &host);
}

// Graphics started again while still active from the run before: the
// screen is cleared and every setting is back at its default, so the title
// comes out as on a machine just switched on.
TEST_F(MainProgramTest, EveryRunStartsGraphicsAfresh) {
  test::WriteRunFiles();
  ASSERT_TRUE(Run(RunTest, 20'000).timed_out);
  ASSERT_TRUE(AtTitleWait());
  const std::vector<uint8_t> fresh = Snapshot();

  SetFillStyle(7, 13);
  Bar(0, 0, 639, 349);
  SetViewPort(100, 100, 300, 200, true);
  SetColor(4);
  SetBkColor(2);
  SetLineStyle(kDottedLn, 0, kThickWidth);
  SetFillStyle(5, 12);
  SetTextStyle(kTriplexFont, 0, 6);
  state.score = 17;
  state.questionNumber = 61;
  ASSERT_TRUE(GraphicsActive());

  ASSERT_TRUE(Run(RunTest, 20'000).timed_out);
  EXPECT_TRUE(Snapshot() == fresh) << "the second title differs from the first";
  EXPECT_EQ(state.score, 0);
  EXPECT_EQ(state.questionNumber, 1);
}

// What the program showed at one moment of a run.
struct Seen {
  int16_t questionNumber = 0;
  std::string questionNumberText, file;
  int16_t score = -1;
};

struct Summary {
  int16_t score = -1, iq = -1;
  std::string ageText, iqText, errorsText, correctText, file;
};

Summary SummaryNow() {
  return {state.score,      state.iq,          state.ageText,           state.iqText,
          state.errorsText, state.correctText, QuestionChannel().Name()};
}

// Right answer in cell 1 for every third question, in cell 2 for the others.
test::CorrectAnswers ThirdsInCellOne() {
  test::CorrectAnswers correct{};
  for (int q = 1; q <= 60; ++q) correct[static_cast<std::size_t>(q - 1)] = q % 3 == 0 ? 1 : 2;
  return correct;
}

// Memory that runs out anywhere, here while a picture is read and in the
// second question, ends the program with the heap's run-time error.
TEST_F(MainProgramTest, ExhaustedHeapEndsWithRunTimeError203) {
  test::WriteRunFiles();
  test::WriteQuestionFiles(ThirdsInCellOne());
  const std::pair<const char*, std::function<bool()>> kPlaces[] = {
      {"picture", [] { return PictureChannel().IsOpen(); }},
      {"question 2", [] { return state.questionNumber == 2; }},
  };
  for (const auto& [where, when] : kPlaces) {
    SCOPED_TRACE(where);
    // ENTER whenever the keyboard is empty leads on from screen to screen.
    host.SetWatcher([&when = when](int64_t, bool waiting) {
      if (when()) throw std::bad_alloc();
      if (waiting && PendingKeyBytes() == 0) PushKeyByte(kKeyEnter);
    });
    const ProgramRun p = RunWholeProgram(120'000);
    EXPECT_TRUE(p.run.returned);
    EXPECT_EQ(p.exit_code, kErrHeapOverflow);
    EXPECT_EQ(p.err, "Runtime error 203 at heap allocation.\n");
    EXPECT_EQ(p.out, "");
  }
}

// Two runs: the first answered by ENTER on cell 1 (20 right), the second
// by clicks on cell 2 (40 right); menu item 1 between them, item 2 at the
// end.
TEST_F(MainProgramTest, TwoWholeRunsByKeysAndByMouse) {
  test::WriteRunFiles();
  test::WriteQuestionFiles(ThirdsInCellOne());
  std::vector<Seen> seen;
  Summary first, second;
  uint16_t save_size = 0;
  const auto record = [&] {
    seen.push_back(
        {state.questionNumber, state.questionNumberText, QuestionChannel().Name(), state.score});
  };

  test::InputScript script(host);
  script.Key(kKeyEnter);  // title: skips the picture
  script.Key(kKeyEnter);  // age 18.0
  for (int q = 1; q <= 60; ++q) {
    script.Then(nullptr, [&] {
      record();
      if (seen.size() == 1) save_size = state.quitSaveSize;
      PushKeyByte(kKeyEnter);
    });
  }
  script.Then(nullptr, [&] {
    first = SummaryNow();
    PushKeyByte(kKeyEnter);
  });
  script.Key(kKeyEnter);  // category table
  script.Key(kKeyEnter);  // menu item 1: test again

  script.Key(kKeyEnter);       // title
  script.Extended(kScanDown);  // age 17.0
  script.Key(kKeyEnter);
  for (int q = 1; q <= 60; ++q) {
    script.Then(nullptr, [] { SetMousePosition(570, 40); });  // inside cell 2
    script.Then([q] { return state.questionNumber == q && state.cursorCell == 2; },
                [&] {
                  record();
                  SetMouseButtons(1);
                });
    script.Then([q] { return state.questionNumber != q; }, [] { SetMouseButtons(0); });
  }
  script.Then(nullptr, [&] {
    second = SummaryNow();
    PushKeyByte(kKeyEnter);
  });
  script.Key(kKeyEnter);       // category table
  script.Extended(kScanDown);  // menu item 2
  script.Key(kKeyEnter);

  const ProgramRun p = RunWholeProgram();
  ASSERT_TRUE(script.Done()) << "stopped after step " << script.StepsDone();
  EXPECT_EQ(p.exit_code, 0);
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(p.err, "");
  EXPECT_FALSE(GraphicsActive());
  EXPECT_TRUE(InTextMode());
  EXPECT_EQ(host.text_mode_entries(), 1);
  EXPECT_EQ(state.keepRunning, 0);
  EXPECT_EQ(state.menuChoice, 2);

  // Each question from its own file, named without leading zeros, the
  // score counting only this run's answers so far.
  ASSERT_EQ(seen.size(), 120u);
  for (int i = 0; i < 120; ++i) {
    const int q = i % 60 + 1;
    const int right_before = i < 60 ? (q - 1) / 3 : (q - 1) - (q - 1) / 3;
    SCOPED_TRACE("run " + std::to_string(i / 60 + 1) + ", question " + std::to_string(q));
    const Seen& at = seen[static_cast<std::size_t>(i)];
    EXPECT_EQ(at.questionNumber, q);
    EXPECT_EQ(at.questionNumberText, std::to_string(q));
    EXPECT_EQ(at.file, std::to_string(q) + ".iqc");
    EXPECT_EQ(at.score, right_before);
  }
  // The rectangle of the quit dialog in the 16-colour mode: four planes of
  // 26 bytes for 41 rows and the header.
  EXPECT_EQ(save_size, 4270);

  // The table value is 40 + score + column; 18 and 17 read column 12 uncorrected.
  EXPECT_EQ(first.score, 20);
  EXPECT_EQ(first.ageText, "18.0");
  EXPECT_EQ(first.iq, 72);
  EXPECT_EQ(first.iqText, " 72");
  EXPECT_EQ(first.errorsText, "40");
  EXPECT_EQ(first.correctText, "20");
  EXPECT_EQ(first.file, "tabvys.iqc") << "no file for a 61st question";
  EXPECT_EQ(second.score, 40);
  EXPECT_EQ(second.ageText, "17.0");
  EXPECT_EQ(second.iq, 92);
  EXPECT_EQ(second.errorsText, "20");
  EXPECT_EQ(second.correctText, "40");
}

// No right answer at all: the table's row 1 is read, and the summary says
// 60 errors and 0 right answers.
TEST_F(MainProgramTest, RunWithoutARightAnswer) {
  test::WriteRunFiles();
  test::CorrectAnswers correct{};
  correct.fill(2);
  test::WriteQuestionFiles(correct);
  Summary summary;
  test::InputScript script(host);
  script.Key(kKeyEnter);
  script.Key(kKeyEnter);
  for (int q = 1; q <= 60; ++q) script.Key(kKeyEnter);
  script.Then(nullptr, [&] {
    summary = SummaryNow();
    PushKeyByte(kKeyEnter);
  });
  script.Key(kKeyEnter);
  script.Extended(kScanDown);
  script.Key(kKeyEnter);
  const ProgramRun p = RunWholeProgram();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(p.exit_code, 0);
  EXPECT_EQ(summary.score, 0);
  EXPECT_EQ(summary.iq, 40 + 1 + 12) << "row 1, column 12";
  EXPECT_EQ(summary.errorsText, "60");
  EXPECT_EQ(summary.correctText, " 0");
}

// Between the age entry and the first question the intro discards one
// waiting byte and the main program one more; the rest reaches the answer
// selection of question 1, whose right answer is the cell they lead to.
TEST_F(MainProgramTest, OneWaitingKeyIsDiscardedBeforeTheFirstQuestion) {
  const struct {
    const char* what;
    std::vector<uint8_t> after_enter;  // typed at once with the age's ENTER
    int cell;                          // where they leave the answer cursor
  } kCases[] = {
      {"three down keys, one discarded", {'q', 80, 80, 80}, 5},
      {"an extended key leaves its second byte", {'q', 0, 80}, 3},
      {"nothing waiting", {}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    test::WriteRunFiles();
    std::filesystem::remove(temp_dir / "2.iqc");
    test::WriteBytes("1.iqc", test::QuestionFileBytes(c.cell, 8));
    test::InputScript script(host);
    script.Key(kKeyEnter);  // title
    script.Then(nullptr, [&] {
      PushKeyByte(kKeyEnter);
      for (const uint8_t byte : c.after_enter) PushKeyByte(byte);
    });
    script.Then([] { return state.questionNumberText == "1" && PendingKeyBytes() == 0; },
                [] { PushKeyByte(kKeyEnter); });
    const ProgramRun p = RunWholeProgram(60'000);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(p.exit_code, 2) << "ends at the missing 2.iqc";
    EXPECT_EQ(state.cursorCell, c.cell);
    EXPECT_EQ(state.score, 1);
  }
}

// A missing 17.iqc ends the program after question 16, in graphics, with
// no result.
TEST_F(MainProgramTest, MissingQuestionFileEndsAfterTheQuestionBefore) {
  test::WriteRunFiles();
  test::WriteQuestionFiles(ThirdsInCellOne());
  std::filesystem::remove(temp_dir / "17.iqc");
  test::InputScript script(host);
  script.Key(kKeyEnter);
  script.Key(kKeyEnter);
  for (int q = 1; q <= 16; ++q) script.Key(kKeyEnter);
  const ProgramRun p = RunWholeProgram(120'000);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(p.exit_code, 2);
  EXPECT_EQ(p.err, "Runtime error 002 at open 17.iqc.\n");
  EXPECT_EQ(p.out, "");
  EXPECT_EQ(state.questionNumber, 17);
  EXPECT_EQ(state.score, 5) << "questions 3, 6, 9, 12 and 15 were right";
  EXPECT_TRUE(state.iqText.empty()) << "no result";
  EXPECT_TRUE(GraphicsActive()) << "the program ends without leaving graphics";
  EXPECT_FALSE(InTextMode());
}

}  // namespace
}  // namespace iq
