#include "pattern_check.h"

#include "piece.h"

namespace iq::mkq {

PatternCheck CheckPattern(HeadlessHost& host, const PatternItem& item) {
  PatternCheck check;
  const Window window = HoleWindow(item.background);
  check.hole = WindowOf(DrawBackgroundOnly(item.background), window.x0, window.y0);
  const Framebuffer screen = DrawQuestion(host, PatternQuestion(item).Bytes(), item.number);
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    check.candidates.push_back(CellOf(screen, 9 + static_cast<int>(i)));
    check.distances.push_back(DifferingPixels(check.candidates.back(), check.hole));
  }
  check.baseline = PictureBaseline(check.candidates);
  return check;
}

}  // namespace iq::mkq
