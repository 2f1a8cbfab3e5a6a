// A picture for judging a pattern item's pieces by eye, at twice the
// screen's scale: on top the hole's surroundings drawn without the hole,
// with the hole's outline in blue and the right piece's window in green;
// below, a row per candidate: the piece, the picture at the piece's best
// place over the hole, and the two laid over each other (white where both
// are lit, red where only the piece is, cyan where only the picture is).
#pragma once

#include <cstdint>
#include <vector>

#include "pattern_check.h"
#include "question_build.h"

namespace iq::mkq {

struct RgbImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row
};

RgbImage FitSheet(HeadlessHost& host, const PatternItem& item, const PatternCheck& check);

}  // namespace iq::mkq
