// The graphics kernel on random sequences of its operations with arbitrary
// arguments: huge and negative coordinates, zero-size and inverted
// rectangles, radius 0, angles beyond 360, viewports off the screen, fills
// seeded on borders, every mode of every adapter, graphics closed and
// started again. No operation may crash, write outside the framebuffer,
// charge more time than its pixels can take, or end the program other than
// with the kernel's message while graphics is inactive.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_modes.h"
#include "platform/machine.h"
#include "support/arguments.h"
#include "support/fuzz_machine.h"

namespace {

using namespace iq;
using fuzz::AnyInt;
using fuzz::AnyText;

// One operation may draw every pixel of the largest screen a few times over
// at the highest per-pixel cost, or 300 glyphs at the largest size.
constexpr int64_t kMaxOperation_us = 5LL * 1024 * 768 * 25 + 300LL * 100'000;
constexpr int kMaxOperations = 400;

int Clamped(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

struct Saved {
  std::vector<uint8_t> bytes;
};

void StartMode(FuzzedDataProvider& in) {
  int16_t driver = 0, mode = 0;
  if (in.ConsumeBool()) {
    const GraphMode& m = in.PickValueInArray(kGraphModes);
    driver = m.driver;
    mode = m.mode;
  } else {
    driver = in.ConsumeIntegralInRange<int16_t>(-2, 12);
    mode = in.ConsumeIntegralInRange<int16_t>(-1, 6);
  }
  InitGraph(driver, mode, "");
}

void SaveImage(FuzzedDataProvider& in, Saved& saved) {
  const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
  const uint16_t size = ImageSize(x1, y1, x2, y2);
  // GetImage writes at most ImageSize bytes, and nothing for 0xFFFF.
  std::vector<uint8_t> buffer(size == 0xFFFF ? 1 : size, 0xA5);
  GetImage(x1, y1, x2, y2, buffer.data());
  if (size != 0xFFFF) saved.bytes = std::move(buffer);
}

void Operation(FuzzedDataProvider& in, Saved& saved) {
  switch (in.ConsumeIntegralInRange<int>(0, 23)) {
    case 0: {
      const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
      SetViewPort(x1, y1, x2, y2, in.ConsumeBool());
      break;
    }
    case 1:
      ClearViewPort();
      break;
    case 2:
      SetColor(AnyInt(in));
      break;
    case 3:
      SetBkColor(AnyInt(in));
      break;
    case 4: {
      const int style = AnyInt(in);
      const uint16_t pattern = in.ConsumeIntegral<uint16_t>();
      SetLineStyle(style, pattern, AnyInt(in));
      break;
    }
    case 5: {
      const int pattern = AnyInt(in);
      SetFillStyle(pattern, AnyInt(in));
      break;
    }
    case 6: {
      const int font = in.ConsumeIntegralInRange<int>(-1, 3);
      const int direction = in.ConsumeIntegralInRange<int>(-1, 2);
      SetTextStyle(font, direction, AnyInt(in));
      break;
    }
    case 7: {
      const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
      Line(x1, y1, x2, y2);
      break;
    }
    case 8: {
      const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
      Rectangle(x1, y1, x2, y2);
      break;
    }
    case 9: {
      const int x = AnyInt(in), y = AnyInt(in);
      PutPixel(x, y, AnyInt(in));
      break;
    }
    case 10: {
      const int x = AnyInt(in), y = AnyInt(in);
      Circle(x, y, AnyInt(in));
      break;
    }
    case 11: {
      const int x = AnyInt(in), y = AnyInt(in), a0 = AnyInt(in), a1 = AnyInt(in);
      const int rx = AnyInt(in), ry = AnyInt(in);
      Ellipse(x, y, a0, a1, rx, ry);
      break;
    }
    case 12: {
      const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
      Bar(x1, y1, x2, y2);
      break;
    }
    case 13: {
      const int x1 = AnyInt(in), y1 = AnyInt(in), x2 = AnyInt(in), y2 = AnyInt(in);
      const int depth = AnyInt(in);
      Bar3D(x1, y1, x2, y2, depth, in.ConsumeBool());
      break;
    }
    case 14: {
      const int x = AnyInt(in), y = AnyInt(in);
      FloodFill(x, y, AnyInt(in));
      break;
    }
    case 15: {
      // A fill seeded on the border it is bounded by: a rectangle's corner
      // or a circle's rightmost point, in the colour just drawn.
      const int x = AnyInt(in), y = AnyInt(in), size = AnyInt(in) % 1000;
      if (in.ConsumeBool()) {
        Rectangle(x, y, Clamped(int64_t{x} + size), Clamped(int64_t{y} + size * 7 / 10));
        FloodFill(x, y, GetColor());
      } else {
        Circle(x, y, size);
        FloodFill(Clamped(int64_t{x} + size), y, GetColor());
      }
      break;
    }
    case 16: {
      const int x = AnyInt(in), y = AnyInt(in);
      OutTextXY(x, y, AnyText(in));
      break;
    }
    case 17: {
      const std::string text = AnyText(in);
      IQ_FUZZ_CHECK(TextWidth(text) >= 0);
      IQ_FUZZ_CHECK(TextHeight(text) >= 0);
      break;
    }
    case 18:
      SaveImage(in, saved);
      break;
    case 19: {
      if (saved.bytes.empty()) break;
      const int x = AnyInt(in), y = AnyInt(in);
      PutImage(x, y, saved.bytes.data(), in.ConsumeIntegralInRange<int>(-1, 5));
      break;
    }
    case 20:
      StartMode(in);
      break;
    case 21:
      if (in.ConsumeIntegralInRange<int>(0, 7) == 0) CloseGraph();
      break;
    case 22:
      (void)GraphResult();
      if (GraphicsActive()) {
        IQ_FUZZ_CHECK(GetMaxX() == Screen().width_px - 1);
        IQ_FUZZ_CHECK(GetMaxY() == Screen().height_px - 1);
      }
      break;
    default: {
      const int x = AnyInt(in), y = AnyInt(in);
      IQ_FUZZ_CHECK(GetPixel(x, y) >= -1 && GetPixel(x, y) <= 15);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::EnterWorkDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::FuzzMachine machine(
      {.virtual_us = (kMaxOperations + 1) * kMaxOperation_us, .hand_overs = INT64_MAX});
  StartMode(in);
  Saved saved;
  const fuzz::RunResult result = machine.Run([&] {
    for (int i = 0; i < kMaxOperations && in.remaining_bytes() > 0; ++i) {
      const int64_t before_us = VirtualNow_us();
      Operation(in, saved);
      IQ_FUZZ_CHECK(VirtualNow_us() - before_us <= kMaxOperation_us);
    }
  });
  fuzz::RequireFinished(result, "kernel operations");
  if (result.outcome == fuzz::Outcome::kEnded) {
    // Only drawing without active graphics ends the program.
    IQ_FUZZ_CHECK(!GraphicsActive());
    IQ_FUZZ_CHECK(result.end->code == 1);
    IQ_FUZZ_CHECK(result.end->message == kGraphicsNotInitialized);
  }
  fuzz::CheckScreen();
  return 0;
}
