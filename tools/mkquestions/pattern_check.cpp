#include "pattern_check.h"

#include "piece.h"

namespace iq::mkq {

Placement BestFitInHole(const CellPixels& candidate, int background, const LitMap& picture) {
  const HoleArea hole = HoleOf(background);
  Placement fit =
      BestPlacement(LitMap(kCellWidth, kCellHeight, candidate), picture, HoleSlideArea(background));
  fit.x0 -= hole.x0;
  fit.y0 -= hole.y0;
  return fit;
}

std::vector<LitMap> CandidateMaps(const std::vector<CellPixels>& candidates) {
  std::vector<LitMap> maps;
  for (const CellPixels& c : candidates) maps.emplace_back(kCellWidth, kCellHeight, c);
  return maps;
}

PatternCheck CheckPattern(HeadlessHost& host, const PatternItem& item) {
  PatternCheck check;
  const Window window = PieceWindow(item.background, item.window);
  const Framebuffer background = DrawBackgroundOnly(host, item.background);
  const LitMap picture(background.width_px, background.height_px, background.pixels);
  check.hole = WindowOf(background, window.x0, window.y0);
  const Framebuffer screen = DrawQuestion(host, PatternQuestion(item).Bytes(), item.number);
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    check.candidates.push_back(CellOf(screen, 9 + static_cast<int>(i)));
    check.distances.push_back(DifferingPixels(check.candidates.back(), check.hole));
    check.fits.push_back(BestFitInHole(check.candidates.back(), item.background, picture));
    const auto nearest = static_cast<size_t>(check.nearest_wrong);
    if (static_cast<int>(i) + 1 != item.answer &&
        (check.nearest_wrong < 0 || check.fits[i].distance < check.fits[nearest].distance)) {
      check.nearest_wrong = static_cast<int>(i);
    }
  }
  check.baseline = PictureBaseline(check.candidates);
  const std::vector<LitMap> maps = CandidateMaps(check.candidates);
  check.twins = TwinsOf(maps, kEveryTurn);
  check.moved_twins = TwinsOf(maps, kMovesOnly);
  return check;
}

}  // namespace iq::mkq
