// The kernel's speed against memset of as many pixels: a whole-screen flood
// fill, the curtain wipe's bars, lines, 8 x 8 text, and all sixty question
// screens (the headless host never waits, so virtual time costs nothing).
// Each benchmark reports its pixel count in the counter "pixels"; bench/run
// pairs it with BM_Memset of the same count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/hosts/headless_host.h"
#include "platform/hosts/headless_session.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "program/start_graphics.h"
#include "question/run_question.h"
#include "screens/curtain.h"
#include "state/program_state.h"

namespace iq {
namespace {

constexpr int kWidth_px = 640;
constexpr int kHeight_px = 350;
constexpr int64_t kScreen_px = int64_t{kWidth_px} * kHeight_px;
constexpr int kLines = 1000;
constexpr int kTextColumns = kWidth_px / 8;
constexpr int kTextRows = kHeight_px / 8;

// The machine on the headless host, with no bound on virtual time, and
// graphics started as the program starts them (VGA, 640 x 350).
class Machine {
 public:
  Machine() {
    state = ProgramState{};
    StartGraphics();
  }
  bool Ready() const { return GraphicsActive(); }

 private:
  HeadlessSession session_{HeadlessHost::Options{.limit_us = std::numeric_limits<int64_t>::max()}};
};

void SetPixels(benchmark::State& state, int64_t pixels_per_iteration) {
  state.counters["pixels"] = static_cast<double>(pixels_per_iteration);
  state.SetItemsProcessed(state.iterations() * pixels_per_iteration);
}

void BM_Memset(benchmark::State& state) {
  std::vector<uint8_t> pixels(static_cast<std::size_t>(state.range(0)));
  uint8_t value = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), ++value, pixels.size());
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  SetPixels(state, state.range(0));
}

// Alternating colours, so every fill repaints the whole screen.
void BM_FloodFillScreen(benchmark::State& state) {
  Machine machine;
  if (!machine.Ready()) return state.SkipWithError("graphics did not start (run in data/)");
  int color = 1;
  for (auto _ : state) {
    color = color == 1 ? 2 : 1;
    SetFillStyle(1, color);
    FloodFill(kWidth_px / 2, kHeight_px / 2, 15);
  }
  SetPixels(state, kScreen_px);
}

// The bars the wipe draws, clipped to the screen: a stripe each 32 pixels
// and the clearing bar behind it.
int64_t CurtainPixels() {
  constexpr int kBarH = 348, kStripe = 32, kBand = 64, kEnd = 630;
  int64_t pixels = 0;
  int x = 0;
  for (; x < kEnd; x += kStripe) {
    if (x >= kBand) pixels += int64_t{kStripe + 1} * kBarH;
    pixels += int64_t{std::min(x + kStripe, kWidth_px - 1) - x + 1} * kBarH;
  }
  pixels += int64_t{std::min(x, kWidth_px - 1) - (x - kBand) + 1} * kBarH;
  return pixels;
}

void BM_CurtainWipe(benchmark::State& state) {
  Machine machine;
  if (!machine.Ready()) return state.SkipWithError("graphics did not start (run in data/)");
  for (auto _ : state) CurtainWipe();
  SetPixels(state, CurtainPixels());
}

// A fan of lines from the centre to points spread over the screen, one
// pixel wide.
std::vector<std::array<int, 4>> Fan() {
  std::vector<std::array<int, 4>> lines;
  for (int i = 0; i < kLines; ++i) {
    lines.push_back({kWidth_px / 2, kHeight_px / 2, (i * 37) % kWidth_px, (i * 91) % kHeight_px});
  }
  return lines;
}

int64_t LinePixels() {
  int64_t pixels = 0;
  for (const auto& l : Fan()) pixels += std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1;
  return pixels;
}

void BM_Lines(benchmark::State& state) {
  Machine machine;
  if (!machine.Ready()) return state.SkipWithError("graphics did not start (run in data/)");
  const std::vector<std::array<int, 4>> lines = Fan();
  const int64_t pixels = LinePixels();
  int color = 0;
  for (auto _ : state) {
    SetColor(++color % 15 + 1);
    for (const auto& l : lines) Line(l[0], l[1], l[2], l[3]);
  }
  SetPixels(state, pixels);
}

// A screenful of 8 x 8 characters at size 1.
void BM_Text8x8(benchmark::State& state) {
  Machine machine;
  if (!machine.Ready()) return state.SkipWithError("graphics did not start (run in data/)");
  SetTextStyle(0, 0, 1);
  std::string row;
  for (int c = 0; c < kTextColumns; ++c) row += static_cast<char>('!' + c % 90);
  for (auto _ : state) {
    for (int r = 0; r < kTextRows; ++r) OutTextXY(0, r * 8, row);
  }
  SetPixels(state, int64_t{kTextColumns} * kTextRows * 64);
}

// Every question file, its curtain wipe and screen, the answer confirmed by
// an ENTER already waiting.
void BM_SixtyQuestionScreens(benchmark::State& state) {
  Machine machine;
  if (!machine.Ready()) return state.SkipWithError("graphics did not start (run in data/)");
  for (auto _ : state) {
    for (int q = 1; q <= kQuestionCount; ++q) {
      iq::state.questionNumber = static_cast<int16_t>(q);
      iq::state.questionNumberText = std::to_string(q);
      PushKeyByte(13);
      try {
        RunQuestion();
      } catch (const ProgramEnd& end) {
        QuestionChannel().Close();
        return state.SkipWithError(("question " + std::to_string(q) + ": " + end.message).c_str());
      }
      QuestionChannel().Close();
      ClearKeyBuffer();
    }
  }
  SetPixels(state, kScreen_px * kQuestionCount);
}

BENCHMARK(BM_FloodFillScreen);
BENCHMARK(BM_CurtainWipe);
BENCHMARK(BM_Lines);
BENCHMARK(BM_Text8x8);
BENCHMARK(BM_SixtyQuestionScreens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memset)
    ->Arg(kScreen_px)
    ->Arg(CurtainPixels())
    ->Arg(LinePixels())
    ->Arg(int64_t{kTextColumns} * kTextRows * 64)
    ->Arg(kScreen_px* kQuestionCount);

}  // namespace
}  // namespace iq

BENCHMARK_MAIN();
