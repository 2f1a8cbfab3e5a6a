// Turns a panel (attributes.h) into drawing commands for one cell. The same
// panel gives the same commands in every cell, so the right candidate and
// the picture missing from the matrix are drawn alike.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "attributes.h"
#include "cell_drawing.h"

namespace iq::mkq {

// Blank pixels across (rows down) between the two parts of a picture: small
// beside the room between pictures. Each part stands against this gap
// where its room puts it, so two pictures side by side can bring their
// widest parts within 15 pixels of each other (items 32, 40, 55), and the
// gap inside a picture must stay at most half of that.
inline constexpr int kPartGap = 7;

// The room a picture of two parts (a set beside a group, two groups beside
// or above each other) keeps for each part (the set or the first group,
// then the second group) on each side (the first side, left or on top, then
// the second), across for parts beside each other and down for parts above
// each other. Zero keeps only the part's own extent.
struct PairRoom {
  using Sides = std::array<int, 2>;
  std::array<Sides, 2> across{};
  std::array<Sides, 2> down{};
};

// The widest (across) or tallest (down) each part is on each side in any of
// the panels: with this room, where a part stands in every picture of an
// item depends only on the part itself and its side.
PairRoom ItemPairRoom(const std::vector<Panel>& panels);

// Throws when the panel cannot be drawn (a figure outside the cell, figures
// that would overlap, a fill that could not be seeded). The two parts of a
// picture stand kPartGap apart, each against the gap where `room` puts it.
void RenderPanel(const Panel& panel, CellDrawing& cell, const PairRoom& room = {});

// The two parts of a picture of two parts as RenderPanel places them, the
// set or the first group first; nothing for a picture of one part.
std::optional<std::array<CellDrawing, 2>> PanelParts(const Panel& panel, const PairRoom& room);

// The set attribute a panel draws (lines, dots, rays, nest), if any;
// throws for two.
std::optional<std::string_view> SetAttribute(const Panel& panel);

// Where the centre of a placed figure of that half-width stands in its cell
// at a place of the ring (0..7, clockwise from the top-left corner).
Pixel PlaceCentre(int place, int half_width_px);

// Blank pixels a framed figure keeps from its frame, across and down (rows
// are taller than pixels are wide).
struct Clearance {
  int across = 0;
  int down = 0;
};
inline constexpr Clearance kInsideFrameClearance{4, 4};
// Blank pixels across, or rows down, between two figures of one group (a
// count of figures side by side or in rows): across as many as between
// placed figures at two places (kLeastPlaceGap_px), so that every figure of
// a count stands on its own and can be counted (with 3, two hatched circles
// or the corners of two diamonds run together); down 3 rows, as far as 4
// pixels across (a row is 1.37 times as tall as a pixel is wide), which two
// rows of small figures above an arrow leave (item 48) and which no
// reviewer found crowded.
inline constexpr Clearance kGroupGap{5, 3};

}  // namespace iq::mkq
