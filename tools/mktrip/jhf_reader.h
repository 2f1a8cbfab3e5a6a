// Reads Hershey fonts in the JHF text form.
//
// Each glyph record is a 5-character glyph number, a 3-character count of
// coordinate pairs, then the pairs: two characters each, a coordinate being
// the character's code minus 'R' (y grows downwards). The first pair holds the
// glyph's left and right extents; a pair " R" lifts the pen. A record longer
// than a line continues on the following lines until its count is complete.
#pragma once

#include <istream>
#include <vector>

namespace iq::mktrip {

struct JhfPoint {
  int x = 0;
  int y = 0;
};

struct JhfGlyph {
  int number = 0;  // the Hershey glyph number
  int left = 0;    // left and right extents
  int right = 0;
  std::vector<std::vector<JhfPoint>> strokes;  // pen-down polylines in order
};

// All records of the file in file order. Throws std::runtime_error naming the
// line of the first malformed record (bad number or count, record cut short,
// too long, or with a character outside the printable range).
std::vector<JhfGlyph> ReadJhf(std::istream& in);

}  // namespace iq::mktrip
