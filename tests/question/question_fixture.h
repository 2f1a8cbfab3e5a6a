// Fixture of the question engine's tests: graphics started (VGA unless a
// test starts another adapter), small question files written into the
// temporary directory, and helpers to compare the screen with drawings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq::test {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint8_t>;

struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class QuestionTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    StartGraphics(kVga);
  }

  // Writes `bytes` as question file `number` + ".iqc" and sets
  // questionNumberText to `number`.
  void WriteQuestion(const std::string& number, const Bytes& bytes) {
    WriteFile(number + ".iqc", bytes);
    state.questionNumberText = number;
  }

  // Opens `bytes` on the question channel, as RunQuestion would.
  void OpenOnChannel(const Bytes& bytes) {
    WriteFile("open.iqc", bytes);
    QuestionChannel().Open("open.iqc");
  }

  // The kernel's settings after InitGraph, and a black screen.
  static void ResetScreen() {
    SetViewPort(0, 0, 639, 349, true);
    ClearViewPort();
    SetColor(15);
    SetBkColor(0);
    SetLineStyle(kSolidLn, 1, kNormWidth);
    SetFillStyle(1, 15);
    SetTextStyle(kDefaultFont, 0, 1);
  }

  // The screen that `draw` leaves on a black screen with default settings.
  Pixels Drawn(const std::function<void()>& draw) {
    ResetScreen();
    draw();
    Pixels shot = Snapshot();
    ResetScreen();
    return shot;
  }

  // Lit (non-zero) pixels of a snapshot inside a screen box.
  static int Lit(const Pixels& p, const Box& b) {
    int n = 0;
    for (int y = b.y1; y <= b.y2; ++y)
      for (int x = b.x1; x <= b.x2; ++x) n += p[static_cast<size_t>(y * 640 + x)] != 0;
    return n;
  }

  static int At(const Pixels& p, int x, int y) { return p[static_cast<size_t>(y * 640 + x)]; }

  // The bounding box of the pixels of `color` in a snapshot.
  static Box Extent(const Pixels& p, int color) {
    Box b{640, 350, -1, -1};
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (p[static_cast<size_t>(y * 640 + x)] != color) continue;
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
    }
    return b;
  }
};

inline bool operator==(const Box& a, const Box& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

}  // namespace iq::test
