// The script runner on the headless host, driving a small stand-in program:
// commands happen at the right virtual time, waits and untils hold the
// script, and the run ends the way the tool reports it.
#include "replay/runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/png_io.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "support/harness.h"

namespace iq::replay {
namespace {

// A key the stand-in program read, with the virtual time it read it at.
struct Seen {
  int64_t at_us = 0;
  uint8_t byte = 0;
  uint16_t buttons = 0;
};

// How a scripted run ended.
struct Outcome {
  std::optional<ProgramEnd> ended;
  std::optional<ScriptExhausted> exhausted;
  std::optional<ScriptFailure> failure;
};

class RunnerTest : public test::MachineTest {
 protected:
  // The stand-in program: reads keys until 'q', which ends it with exit
  // code 3, noting each key; counts them in score and keeps the last in lastKey.
  void Program() {
    while (true) {
      if (!KeyPressed()) continue;
      const uint8_t byte = ReadKey();
      seen.push_back({VirtualNow_us(), byte, MouseButtons()});
      state.lastKey = byte;
      ++state.score;
      if (byte == 'q') EndProgram(3);
    }
  }

  Outcome RunScript(std::string_view text, ScriptRunner::Options options = {}) {
    ParsedScript script = ParseScript(text);
    EXPECT_FALSE(script.error) << script.error->message;
    ScriptRunner runner(std::move(script.commands), options);
    host.SetWatcher([&runner](int64_t now_us, bool) { runner.OnHandOver(now_us); });
    Outcome outcome;
    try {
      const test::RunResult run = Run([this] { Program(); }, 10'000'000);
      outcome.ended = run.ended;
      EXPECT_FALSE(run.timed_out);
    } catch (const ScriptExhausted& exhausted) {
      outcome.exhausted = exhausted;
    } catch (const ScriptFailure& failure) {
      outcome.failure = failure;
    }
    host.SetWatcher(nullptr);
    return outcome;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::vector<Seen> seen;
};

TEST_F(RunnerTest, KeysArriveAfterTheirWait) {
  const Outcome outcome = RunScript(
      "wait 100\n"
      "key a ENTER UP\n"
      "wait 50\n"
      "type Hi\n"
      "wait 20\n");
  ASSERT_TRUE(outcome.exhausted);  // the script ran out while the program still ran
  EXPECT_GE(outcome.exhausted->at_us, 170'000);
  EXPECT_LT(outcome.exhausted->at_us, 171'000);
  ASSERT_EQ(seen.size(), 6u);
  const uint8_t expected[] = {'a', 13, 0, 72, 'H', 'i'};
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].byte, expected[i]) << i;
  EXPECT_GE(seen[0].at_us, 100'000);
  EXPECT_LT(seen[0].at_us, 101'000);
  EXPECT_GE(seen[4].at_us, 150'000);
  EXPECT_LT(seen[4].at_us, 151'000);
}

TEST_F(RunnerTest, TheProgramsEndEndsTheRunEvenWithCommandsLeft) {
  const Outcome outcome = RunScript(
      "key x q\n"
      "wait 1000\n"
      "state never.json\n");
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.ended->code, 3);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(std::filesystem::exists("never.json"));
}

TEST_F(RunnerTest, UntilWaitsForTheFieldThenGoesOn) {
  host.At(400'000, [] { PushKeyByte('k'); });
  host.At(700'000, [] { PushKeyByte('k'); });
  const Outcome outcome = RunScript(
      "until score 2 5000\n"
      "state two.json\n"
      "until score 2\n"  // already met: goes straight on
      "key q\n"
      "wait 10\n");
  ASSERT_TRUE(outcome.ended);
  const std::string json = ReadText("two.json");
  EXPECT_NE(json.find("\"score\": 2,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"virtualMs\": 700,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"lastKey\": 107,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"graphicsActive\": false,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"pointerVisible\": false\n}"), std::string::npos) << json;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_LT(seen[2].at_us, 701'000);  // the q came right after the second k
}

TEST_F(RunnerTest, UntilPastItsLimitFailsNamingTheLine) {
  const Outcome outcome = RunScript(
      "key a\n"
      "until score 5 250\n");
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->line, 2);
  EXPECT_NE(outcome.failure->message.find("score did not become 5 within 250 ms"),
            std::string::npos)
      << outcome.failure->message;
  EXPECT_GE(VirtualNow_us(), 250'000);
  EXPECT_LT(VirtualNow_us(), 252'000);
}

TEST_F(RunnerTest, MouseMovesClampedAndButtonsHeld) {
  const Outcome outcome = RunScript(
      "mouse 700 -5\n"
      "down\n"
      "down right\n"
      "up\n"
      "key k\n"
      "wait 5\n"
      "up right\n"
      "key k\n"
      "wait 5\n");
  ASSERT_TRUE(outcome.exhausted);
  EXPECT_EQ(Pointer().x, 639);
  EXPECT_EQ(Pointer().y, 0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].buttons, 2);  // right still down, left up again
  EXPECT_EQ(seen[1].buttons, 0);
}

TEST_F(RunnerTest, NoMouseHidesTheDriverFromTheProgram) {
  const Outcome outcome = RunScript("down\nkey k\nwait 5\n", {.mouse_present = false});
  ASSERT_TRUE(outcome.exhausted);
  EXPECT_FALSE(MousePresent());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].buttons, 0);  // pressed, but no driver reports it
}

TEST_F(RunnerTest, ShotWritesTheScreenAndFailsOnABadPath) {
  StartGraphics(9);
  PutPixel(5, 6, 12);
  MouseShow();
  SetMousePosition(5, 6);
  const Outcome outcome = RunScript("wait 1\nshot screen.png\nshot no-such-dir/x.png\n");
  ASSERT_TRUE(outcome.failure);
  EXPECT_EQ(outcome.failure->line, 3);
  EXPECT_EQ(outcome.failure->message, "cannot write no-such-dir/x.png");
  const std::optional<Image> image = ReadPng("screen.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width_px, 640);
  EXPECT_EQ(image->height_px, 350);
  EXPECT_EQ(image->At(5, 6), 0xFF5555FFu);  // light red, not the pointer's black edge
}

TEST_F(RunnerTest, AnEmptyScriptRunsOutAtTheFirstHandOver) {
  const Outcome outcome = RunScript("# nothing\n");
  ASSERT_TRUE(outcome.exhausted);
  EXPECT_LE(outcome.exhausted->at_us, 1'000);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace iq::replay
