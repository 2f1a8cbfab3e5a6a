// The intro picture (OBR2.OBR): a row of six small matrix puzzles, each a
// 3 x 3 grid of simple figures that follow a rule, with a question mark in
// the last cell. Drawn with the graphics kernel in colour 15.
#pragma once

namespace iq::strip {

inline constexpr int kStripWidth_px = 282;
inline constexpr int kStripHeight_px = 34;

// Draws the strip with its top-left corner at absolute screen (x, y), on a
// black screen with graphics active; leaves the full-screen viewport.
void DrawStrip(int x, int y);

}  // namespace iq::strip
