// A background picture as the pieces of the pattern items see it: lines,
// circles and filled areas in absolute screen coordinates, in drawing order,
// each tagged with the element (band, cross, cell, ray...) it belongs to, so
// that a piece can leave one out.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace iq::mkq {

struct Primitive {
  enum class Kind {
    kLine,           // (x1, y1)-(x2, y2), thickness
    kCircle,         // centre (x1, y1), radius x2
    kFillRectangle,  // the pixels x1..x2, y1..y2 (inside the lines around them)
    kFillDisc,       // inside the circle around (x1, y1) of radius x2
  };
  Kind kind = Kind::kLine;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int thickness = 1;  // lines
  int pattern = 1;    // fills
  int element = 0;
};

using Scene = std::vector<Primitive>;

// Design parameters as written in a piece (name=value); a design takes
// only the names it knows and throws for any other.
using DesignParams = std::map<std::string, std::string>;

// The picture of background design 1..12 with those parameters; with no
// parameters the picture the hole screen draws.
Scene DesignScene(int design, const DesignParams& params);

// The polyline the arc routine draws from A to B with sagitta h, as the
// integer end points of its segments (screen coordinates, y downwards).
Scene ArcSegments(double xa, double ya, double xb, double yb, double h, int element);

}  // namespace iq::mkq
