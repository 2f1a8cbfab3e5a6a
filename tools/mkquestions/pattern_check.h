// How the candidates of a pattern item compare with what really lies under
// the hole: each candidate as the question file draws it in its answer cell,
// against the background drawn without its hole and cut to the window the
// pieces show.
#pragma once

#include <vector>

#include "baseline.h"
#include "question_build.h"
#include "question_render.h"

namespace iq::mkq {

struct PatternCheck {
  CellPixels hole;                     // the background under the window
  std::vector<CellPixels> candidates;  // in answer order
  std::vector<int> distances;          // differing pixels to `hole`
  BaselinePick baseline;               // the most typical candidate
};

PatternCheck CheckPattern(HeadlessHost& host, const PatternItem& item);

}  // namespace iq::mkq
