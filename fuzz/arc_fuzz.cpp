// ArcThroughPoints on arbitrary reals (infinities and NaN included) in an
// arbitrary viewport. The arc is at most two polylines of a bounded number
// of lines, so a call must stay within that work whatever its arguments.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "question/arc.h"
#include "support/arguments.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;

// Two pieces of at most 17 lines each, a line at most 3 pixels thick across
// the 640 x 350 screen at 25 us a pixel, plus the call overheads.
constexpr int64_t kMaxArc_us = 2 * 17 * 3 * (640 + 350) * 25 + 1'000'000;
constexpr int kMaxArcs = 64;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::FuzzMachine machine({.virtual_us = (kMaxArcs + 1) * kMaxArc_us, .hand_overs = INT64_MAX});
  IQ_FUZZ_CHECK(machine.StartGraphics(in.ConsumeBool() ? kVga : kEga64));
  const fuzz::RunResult result = machine.Run([&] {
    if (in.ConsumeBool()) {
      const int x1 = fuzz::AnyInt(in), y1 = fuzz::AnyInt(in);
      const int x2 = fuzz::AnyInt(in), y2 = fuzz::AnyInt(in);
      SetViewPort(x1, y1, x2, y2, in.ConsumeBool());
    }
    if (in.ConsumeBool()) SetLineStyle(kSolidLn, 0xFFFF, kThickWidth);
    for (int i = 0; i < kMaxArcs && in.remaining_bytes() > 0; ++i) {
      const double xa = fuzz::AnyReal(in), ya = fuzz::AnyReal(in);
      const double xb = fuzz::AnyReal(in), yb = fuzz::AnyReal(in);
      const double h = fuzz::AnyReal(in);
      const int64_t before_us = VirtualNow_us();
      ArcThroughPoints(xa, ya, xb, yb, h);
      IQ_FUZZ_CHECK(VirtualNow_us() - before_us <= kMaxArc_us);
    }
  });
  fuzz::RequireFinished(result, "ArcThroughPoints");
  IQ_FUZZ_CHECK(result.outcome == fuzz::Outcome::kReturned);
  fuzz::CheckScreen();
  return 0;
}
