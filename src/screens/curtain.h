#pragma once

#include <vector>

namespace iq {

// Clears rows 0..347 with a band of white stripes sweeping left to right,
// leaving blue (colour display) or black behind it.
void CurtainWipe();

struct Point {
  int x = 0;
  int y = 0;
};

// One raised box of a FramedPanel: front face, depth, and a seed point inside
// its top face and one inside its right face.
struct PanelBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int depth = 0;
  Point topSeed;
  Point rightSeed;
};

// The raised-panel recipe shared by the result screens, the age entry and
// the intro. Front fill is pattern `frontPattern` in `frontColor`.
struct FramedPanelRecipe {
  std::vector<PanelBox> boxes;
  int frontPattern = 1;
  int frontColor = 0;
  int faceBorder = 255;
  bool dottedBackground = true;
  int backgroundBorder = 15;
};

// Carries out the recipe: SetColor 15, front fill, Bar3D of each box,
// solid white face fills (each box's top then right seed), whole-screen
// viewport, and the dotted background from (5, 5) when present.
void FramedPanel(const FramedPanelRecipe& recipe);

}  // namespace iq
