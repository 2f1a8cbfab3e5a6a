#pragma once

namespace iq {

// Circular arc from A to B with sagitta h, as a polyline of ten equal angular
// steps per piece, in the current viewport, colour and line style.
void ArcThroughPoints(double xa, double ya, double xb, double yb, double h);

}  // namespace iq
