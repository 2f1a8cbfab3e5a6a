// introstrip: draws the intro picture with the program's graphics kernel on
// the headless host and writes it as a white-on-black PNG, for obr to turn
// into OBR2.OBR.
//
//   introstrip --data DIR -o strip.png
//
// DIR holds the kernel's driver file IQVGA.DRV (the repository's data/).
// Exit code 0 on success, 1 when graphics cannot start, 2 on a usage or file
// error.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "common/input_output_args.h"
#include "common/offscreen.h"
#include "common/png_io.h"
#include "introstrip/strip_design.h"
#include "platform/graphics.h"
#include "platform/hosts/headless_session.h"
#include "platform/machine.h"

namespace {

constexpr const char* kUsage = "usage: introstrip --data DIR -o strip.png\n";

// The strip's pixels at (0, 0): set where the kernel drew anything.
std::vector<uint8_t> StripRgb() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < iq::strip::kStripHeight_px; ++y) {
    for (int x = 0; x < iq::strip::kStripWidth_px; ++x) {
      const uint8_t v = iq::GetPixel(x, y) > 0 ? 255 : 0;
      rgb.insert(rgb.end(), {v, v, v});
    }
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = iq::ParseInputAndOutput(argc, argv, "--data");
  if (!args) return std::cerr << kUsage, 2;
  const std::string& out = args->output;

  const iq::HeadlessSession session;
  if (!iq::StartOffscreenGraphics(args->input, "introstrip")) return 1;
  iq::strip::DrawStrip(0, 0);
  const bool written =
      iq::WritePng(out, iq::strip::kStripWidth_px, iq::strip::kStripHeight_px, StripRgb());
  if (!written) return std::cerr << "introstrip: cannot write " << out << "\n", 2;
  return 0;
}
