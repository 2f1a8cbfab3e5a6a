// OutTextCz on arbitrary byte strings at arbitrary places, in both fonts and
// every size, in an arbitrary viewport. Nothing may crash or draw outside
// the framebuffer, and a text's work stays within its glyphs and strokes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "screens/czech_text.h"
#include "support/arguments.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

// 300 glyphs at the largest size (100 ms each) and four accent strokes per
// character across the screen.
constexpr int64_t kMaxText_us = 300LL * 100'000 + 300LL * 4 * 3 * (640 + 350) * 25;
constexpr int kMaxTexts = 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::FuzzMachine machine({.virtual_us = (kMaxTexts + 1) * kMaxText_us, .hand_overs = INT64_MAX});
  IQ_FUZZ_CHECK(machine.StartGraphics(in.ConsumeBool() ? kVga : kEga64));
  const fuzz::RunResult result = machine.Run([&] {
    for (int i = 0; i < kMaxTexts && in.remaining_bytes() > 0; ++i) {
      if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        const int x1 = fuzz::AnyInt(in), y1 = fuzz::AnyInt(in);
        const int x2 = fuzz::AnyInt(in), y2 = fuzz::AnyInt(in);
        SetViewPort(x1, y1, x2, y2, in.ConsumeBool());
      }
      if (in.ConsumeBool()) {
        const int font = in.ConsumeIntegralInRange<int>(0, 1);
        SetTextStyle(font, 0, in.ConsumeIntegralInRange<int>(-1, 11));
      }
      if (in.ConsumeBool()) SetLineStyle(kSolidLn, 0xFFFF, in.ConsumeBool() ? 1 : 3);
      SetColor(in.ConsumeIntegralInRange<int>(0, 15));
      const int x = fuzz::AnyInt(in), y = fuzz::AnyInt(in);
      const std::string text = fuzz::AnyText(in);
      const int64_t before_us = VirtualNow_us();
      OutTextCz(x, y, text);
      IQ_FUZZ_CHECK(VirtualNow_us() - before_us <= kMaxText_us);
    }
  });
  fuzz::RequireFinished(result, "OutTextCz");
  IQ_FUZZ_CHECK(result.outcome == fuzz::Outcome::kReturned);
  fuzz::CheckScreen();
  return 0;
}
