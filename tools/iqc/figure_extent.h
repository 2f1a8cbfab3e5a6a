// The pixel extent of the figures a question file draws, in cell
// coordinates of the viewport (x to the right, y downwards from the top row),
// computed the way the kernel and the arc routine place them.
#pragma once

#include <optional>

namespace iq::qcode {

struct Extent {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  void Include(double x, double y);
};

// Circle of radius r around (x, y): x radius r, y radius r * 35 / 48 rounded.
Extent CircleExtent(int x, int y, int r);

// Elliptical arc around (x, y) from a0 counter-clockwise to a1 (degrees,
// a1 below a0 wraps through 0).
Extent EllipseExtent(int x, int y, int rx, int ry, int a0_deg, int a1_deg);

// The vertices of the arc from A to B with sagitta h (screen-style y), as
// the arc routine computes them; nothing for A = B or h = 0.
std::optional<Extent> ArcExtent(double xa, double ya, double xb, double yb, double h);

}  // namespace iq::qcode
