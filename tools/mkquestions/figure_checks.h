// Checks of a matrix item's figures on their descriptions, for legibility:
// an arrow's direction and a patterned fill need a figure large enough to
// read, the sizes an item uses stand far enough apart to tell at a glance,
// and a placed figure stands clear of the figures at the other places the
// item uses, so that where it stands is never in doubt.
#pragma once

#include <string>
#include <vector>

#include "matrix_item.h"

namespace iq::mkq {

// Arrows and figures with a patterned fill (lines, grey, dots) are at least
// this wide on either side of their centre. No arrow is striped: the stripes
// run across the screen whichever way it points, and on a turned arrow they
// read as a stack of bars.
inline constexpr int kLeastReadableHalfWidth_px = 12;
// An arrow that points along a diagonal and is not solid (an outline or a
// patterned fill) is at least this wide on either side of its centre: its
// edges are steps of pixels, which at smaller sizes read as a ragged blob.
inline constexpr int kLeastDiagonalArrowHalfWidth_px = 17;
// An item whose figures carry two different patterned fills draws each of
// them at least this wide, so that the patterns read apart.
inline constexpr int kLeastTwoPatternsHalfWidth_px = 23;
// Two round shapes (circle, pentagon, hexagon) in one item are drawn at
// least this wide on either side of their centre, so that corners show.
inline constexpr int kLeastRoundShapesHalfWidth_px = 12;
// Of two sizes of one attribute that an item uses, the larger is at least
// this much wider than the smaller, and every shape drawn at both is drawn
// at least this much wider (an arrow: longer) at the larger, measured on
// its outline: a square 17 and one 23 pixels wide read as one size.
inline constexpr double kLeastSizeRatio = 1.4;
// Placed figures at two places an item uses leave at least this many blank
// pixels between them across, or rows down.
inline constexpr int kLeastPlaceGap_px = 5;

// Every such fault of the item's pictures and candidates, one line each.
std::vector<std::string> FigureFaults(const MatrixItem& item);

}  // namespace iq::mkq
