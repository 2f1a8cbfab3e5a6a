// The checks of a matrix item on its drawn pixels, with the program's own
// interpreter: that every picture's figures keep together against the
// neighbouring pictures' and keep clear of a candidate's dotted frame, and
// that figures described alike are drawn alike wherever they stand.
#pragma once

#include <string>
#include <vector>

#include "cell_drawing.h"
#include "matrix_item.h"
#include "panel_render.h"
#include "question_render.h"

namespace iq::mkq {

// At least this many blank pixels between a candidate's figures and its
// dotted frame (which lies one pixel outside the cell).
inline constexpr int kFrameClearance_px = 3;

// The question screen with the right answer drawn into the empty position
// too, as a person pictures the completed matrix.
Framebuffer DrawCompletedMatrix(HeadlessHost& host, const MatrixItem& item);

// Faults of spacing on that screen: within every picture, the widest blank
// gap between its figures (across and down) is at most half the blank gap
// to the neighbouring picture's figures on that side; every candidate keeps
// kFrameClearance_px from its frame; what a thin frame holds keeps
// kInsideFrameClearance from it.
std::vector<std::string> LegibilityFaults(const Framebuffer& completed, const MatrixItem& item);

// A drawing in a DrawCell, and what to call it in a fault.
struct PlacedDrawing {
  int cell = 0;
  std::string where;
  CellDrawing drawing;
};

// The item's nine pictures (the missing one included) and its candidates as
// the question file draws them.
std::vector<PlacedDrawing> ItemDrawings(const MatrixItem& item);

// Faults of likeness: each figure of every drawing is drawn alone in its
// cell, and figures with the same description must set the same pixels
// relative to their origins.
std::vector<std::string> LikenessFaults(HeadlessHost& host,
                                        const std::vector<PlacedDrawing>& drawings);

// Blank pixels along every row and every column between a nested outline
// (a figure inside another, the parts of a nest) and the one around it: as many as a
// thin frame keeps from what it holds (kInsideFrameClearance), so that each
// outline reads as a line of its own and not as a thick or doubled one.
inline constexpr Clearance kNestedGap = kInsideFrameClearance;

// Faults of spacing within a picture, on each figure drawn alone: two
// figures of one group closer than kGroupGap (panel_render.h), a nested outline closer than
// kNestedGap to the one around it.
std::vector<std::string> SpacingFaults(HeadlessHost& host,
                                       const std::vector<PlacedDrawing>& drawings);

// These, the faults of the item's figures (figure_checks.h) and of the
// places of the parts of its pictures of two parts (pair_checks.h), for the
// generator: every fault of the item, one line each.
std::vector<std::string> PixelFaults(HeadlessHost& host, const MatrixItem& item);

}  // namespace iq::mkq
