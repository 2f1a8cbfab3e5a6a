// The circular arc of the question files' arc command and of the trees of
// hole background 11.
#pragma once

namespace iq {

// What one call derives from its end points and sagitta.
struct ArcGeometry {
  double chord = 0.0;   // d
  double theta = 0.0;   // central angle
  double radius = 0.0;  // R
  int centreX = 0;      // C, truncated toward zero
  int centreY = 0;
  double alphaA = 0.0;  // angles of A and B seen from C, in [0, 2 pi)
  double alphaB = 0.0;
};

// The direction of the vector (dx, -dy): counter-clockwise from the positive
// x axis with y taken upwards, in [0, 2 pi). Angle(0, 0) has no direction;
// it is 0 here (an end point on the truncated centre only happens for radii
// below about 1.5 pixels).
double Angle(double dx, double dy);

// The geometry of the arc from A to B with sagitta h. Needs A != B and h != 0.
ArcGeometry ArcGeometryOf(double xa, double ya, double xb, double yb, double h);

// Circular arc from A to B with sagitta h (its height over the middle of the
// chord), as a polyline of ten equal angular steps per piece, in the current
// viewport, colour and line style. It runs counter-clockwise on the screen
// from A to B and bulges to the right of the direction from A to B.
// A = B draws nothing; h = 0 draws the straight chord from A to B.
void ArcThroughPoints(double xa, double ya, double xb, double yb, double h);

}  // namespace iq
