#include "panel_render.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shapes.h"

namespace iq::mkq {
namespace {

// A part of the cell, corners included.
struct Region {
  int x0 = 0, row0 = 0, x1 = kCellWidth - 1, row1 = kCellHeight - 1;

  Pixel Centre() const { return {(x0 + x1 + 1) / 2, (row0 + row1 + 1) / 2}; }
  int HalfWidth() const { return (x1 - x0) / 2; }
  int HalfHeight() const { return (row1 - row0) / 2; }
};

constexpr Region kWhole{};
// The two halves of a picture of two groups side by side overlap: each part
// is drawn on its own and the two are moved together afterwards.
constexpr Region kLeft{0, 0, 65, 73};
// A set beside a group takes more than half the cell: its frame and spokes
// keep their size, and the two are moved together afterwards.
constexpr Region kSetPart{0, 0, 65, 73};
constexpr Region kRight{50, 0, 115, 73};
constexpr Region kTop{0, 0, 115, 36};
constexpr Region kBottom{0, 37, 115, 73};

// One group of equal figures.
struct Group {
  int shape = 0;
  int sides = 0;
  int count = 1;
  int size = 3;
  int shade = 0;
  int turn = 0;
  std::optional<int> place;
};

struct Spot {
  double col = 0.0;
  double row = 0.0;
};

// Where the figures of a count stand, in steps of one figure spacing around
// the group's centre.
const std::vector<Spot>& Arrangement(int count) {
  static const std::array<std::vector<Spot>, 10> kArrangements{{
      {},
      {{0, 0}},
      {{-0.5, 0}, {0.5, 0}},
      {{-1, 0}, {0, 0}, {1, 0}},
      {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}},
      {{-1, -0.75}, {1, -0.75}, {0, 0}, {-1, 0.75}, {1, 0.75}},
      {{-1, -0.5}, {0, -0.5}, {1, -0.5}, {-1, 0.5}, {0, 0.5}, {1, 0.5}},
      {{-0.5, -1}, {0.5, -1}, {-1, 0}, {0, 0}, {1, 0}, {-0.5, 1}, {0.5, 1}},
      {{-1, -1}, {0, -1}, {1, -1}, {-0.5, 0}, {0.5, 0}, {-1, 1}, {0, 1}, {1, 1}},
      {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
  }};
  return kArrangements.at(static_cast<size_t>(count));
}

// The frame of placed figures lies this far inside the cell; a placed
// figure keeps this far from the cell's edge across and down, which leaves
// kInsideFrameClearance between it and the frame.
constexpr int kPlaceFrameInset = 3;
constexpr int kPlaceMarginAcross = 10;
constexpr int kPlaceMarginDown = 9;

// The ring of eight places, clockwise from the top-left corner.
constexpr std::array<std::array<int, 2>, 8> kPlaces{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

Pixel PlaceCentreIn(const Region& r, int place, int half_width_px) {
  const auto [dx, dy] = kPlaces.at(static_cast<size_t>(place));
  const Pixel centre = r.Centre();
  return {centre.x + dx * (r.HalfWidth() - half_width_px - kPlaceMarginAcross),
          centre.row + dy * (r.HalfHeight() - HalfHeight(half_width_px) - kPlaceMarginDown)};
}

int Value(const Panel& panel, const std::string& name, int fallback) {
  return Get(panel, name).value_or(fallback);
}

std::optional<Group> ReadGroup(const Panel& panel, const std::string& suffix) {
  Group g;
  g.shape = Value(panel, "shape" + suffix, 0);
  g.sides = suffix.empty() ? Value(panel, "sides", 0) : 0;
  if (g.shape == 0 && g.sides == 0) return std::nullopt;
  g.count = Value(panel, "count" + suffix, 1);
  g.size = Value(panel, "size" + suffix, 3);
  g.shade = Value(panel, "shade" + suffix, 0);
  g.turn = Value(panel, "turn" + suffix, 0);
  if (suffix.empty()) g.place = Get(panel, "place");
  return g;
}

Figure FigureOf(const Group& g, Pixel centre) {
  return {g.shape, g.sides, HalfWidthOfSize(g.size), g.shade, g.turn, centre};
}

void CheckInside(const Figure& f, const Region& r) {
  const int hh = HalfHeight(f.half_width_px);
  if (f.centre.x - f.half_width_px < r.x0 || f.centre.x + f.half_width_px > r.x1 ||
      f.centre.row - hh < r.row0 || f.centre.row + hh > r.row1) {
    throw std::out_of_range("figure does not fit its part of the cell");
  }
}

// Multiples of this keep the figures of a group with a patterned fill on
// one phase of the fill patterns, so that they all move alike when their
// patterns are aligned; outlines and solid figures need no grain.
constexpr int kGroupStepGrain = 4;

int GrainOf(const Group& g) {
  const int pattern = ShadePattern(g.shade);
  return pattern == 0 || pattern == 1 ? 1 : kGroupStepGrain;
}

int GrainBelow(double value, int grain) {
  return static_cast<int>(std::floor(value / grain)) * grain;
}

int GrainAbove(double value, int grain) {
  return static_cast<int>(std::ceil(value / grain)) * grain;
}

// The row step of an arrangement: at least `step`, and two figures that
// stand closer than kGroupGap across stand kGroupGap apart down.
int RowStep(const std::vector<Spot>& spots, int half_width_px, int step_x, int step, int grain) {
  const int width = 2 * half_width_px + 1;
  const int height = 2 * HalfHeight(half_width_px) + 1;
  for (const Spot& a : spots) {
    for (const Spot& b : spots) {
      const double rows = std::abs(a.row - b.row);
      if (rows == 0 || std::abs(a.col - b.col) * step_x - width >= kGroupGap.across) continue;
      step = std::max(step, GrainAbove((height + kGroupGap.down) / rows, grain));
    }
  }
  return step;
}

void DrawMarkedFigure(const Figure& f, CellDrawing& cell) {
  cell.BeginFigure(FigureKey(f), f.centre);
  DrawFigure(f, cell);
  cell.EndFigure();
}

void DrawGroup(const Group& g, const Region& r, CellDrawing& cell) {
  const int s = HalfWidthOfSize(g.size);
  const Pixel centre = r.Centre();
  if (g.place) {
    // The places are read against a thin frame around the part of the cell,
    // which also keeps figures of neighbouring pictures apart.
    if (g.count != 1) throw std::invalid_argument("a placed group has one figure");
    if (r.x1 - r.x0 != kWhole.x1 - kWhole.x0)
      throw std::invalid_argument("a placed group fills its cell");
    const Pixel corner1{r.x0 + kPlaceFrameInset, r.row0 + kPlaceFrameInset};
    const Pixel corner2{r.x1 - kPlaceFrameInset, r.row1 - kPlaceFrameInset};
    cell.BeginFigure("frame " + std::to_string(corner2.x - corner1.x) + " " +
                         std::to_string(corner2.row - corner1.row),
                     corner1);
    cell.Rectangle(corner1, corner2);
    cell.EndFigure();
    const Figure f = FigureOf(g, PlaceCentreIn(r, *g.place, s));
    CheckInside(f, r);
    DrawMarkedFigure(f, cell);
    return;
  }
  // A figure is 2 s + 1 pixels wide and 2 HalfHeight(s) + 1 rows high.
  const int grain = GrainOf(g);
  const int loose_x = GrainBelow(2 * s + std::max(4, s / 2), kGroupStepGrain);
  const int step_x = std::max(loose_x, GrainAbove(2 * s + 1 + kGroupGap.across, grain));
  const int step_row = RowStep(Arrangement(g.count), s, step_x,
                               GrainAbove(AcrossAsRows(loose_x), kGroupStepGrain), grain);
  for (const Spot& spot : Arrangement(g.count)) {
    const Figure f = FigureOf(g, {centre.x + static_cast<int>(std::lround(spot.col * step_x)),
                                  centre.row + static_cast<int>(std::lround(spot.row * step_row))});
    CheckInside(f, r);
    DrawMarkedFigure(f, cell);
  }
}

// One figure drawn around another; the outer fill is seeded between the two
// outlines, straight above the centre. The two make one figure.
void DrawInside(const Group& outer, const Group& inner, const Region& r, CellDrawing& cell) {
  if (outer.count != 1 || inner.count != 1) throw std::invalid_argument("nested groups of one");
  if (outer.shade == 1) throw std::invalid_argument("a solid outer figure hides the inner one");
  Figure big = FigureOf(outer, r.Centre());
  const Figure small = FigureOf(inner, r.Centre());
  CheckInside(big, r);
  const int top_big = TopAboveCentre(big);
  const int top_small = TopAboveCentre(small);
  if (top_big - top_small < 4) throw std::invalid_argument("no room between nested figures");
  cell.BeginFigure(FigureKey(big) + " around " + FigureKey(small), big.centre);
  const int pattern = ShadePattern(big.shade);
  big.shade = 0;
  const size_t outer_first = cell.Commands().size();
  DrawFigure(big, cell);
  const size_t inner_first = cell.Commands().size();
  DrawFigure(small, cell);
  cell.AddNesting({{outer_first, inner_first}, {inner_first, cell.Commands().size()}});
  if (pattern != 0) cell.Fill({big.centre.x, big.centre.row - (top_big + top_small) / 2}, pattern);
  cell.EndFigure();
}

// Room between a line set's square and the thin frame around it: the thick
// strokes stand well clear of the frame (at least 8 blank pixels across and
// 8 rows down), so that a side drawn and a side left out tell apart at a
// glance and not by thickness alone.
constexpr int kLinesFrameMargin = 10;

// The strokes of a line set: a square's four sides, its two diagonals and
// its two middle lines, drawn thick inside a thin frame that holds the
// strokes of one picture together.
void DrawLines(int mask, const Region& r, CellDrawing& cell) {
  const Pixel c = r.Centre();
  const int a = std::min(r.HalfWidth() - 1 - kLinesFrameMargin, 27);
  const int b = static_cast<int>(std::lround(AcrossAsRows(a)));
  cell.Rectangle({c.x - a - kLinesFrameMargin, c.row - b - kLinesFrameMargin},
                 {c.x + a + kLinesFrameMargin, c.row + b + kLinesFrameMargin});
  const Pixel tl{c.x - a, c.row - b}, tr{c.x + a, c.row - b};
  const Pixel bl{c.x - a, c.row + b}, br{c.x + a, c.row + b};
  const std::array<std::array<Pixel, 2>, 8> strokes{{
      {tl, tr},
      {bl, br},
      {tl, bl},
      {tr, br},
      {bl, tr},
      {tl, br},
      {Pixel{c.x - a, c.row}, Pixel{c.x + a, c.row}},
      {Pixel{c.x, c.row - b}, Pixel{c.x, c.row + b}},
  }};
  for (size_t i = 0; i < strokes.size(); ++i) {
    if ((mask >> i & 1) != 0) cell.Line(strokes[i][0], strokes[i][1], 3);
  }
}

// A set of dots on a 3 x 3 grid, each a small solid disc, inside a thin
// frame that shows where the grid's places are; the outer dots keep
// kInsideFrameClearance from the frame.
constexpr int kDotRadius = 5;
constexpr int kDotFrameAcross = 11;
constexpr int kDotFrameDown = 9;

void DrawDots(int mask, const Region& r, CellDrawing& cell) {
  const Pixel c = r.Centre();
  const int a = std::min(r.HalfWidth() - kDotFrameAcross, 30);
  const int b = static_cast<int>(std::lround(AcrossAsRows(a)));
  cell.Rectangle({c.x - a - kDotFrameAcross, c.row - b - kDotFrameDown},
                 {c.x + a + kDotFrameAcross, c.row + b + kDotFrameDown});
  for (int i = 0; i < 9; ++i) {
    if ((mask >> i & 1) == 0) continue;
    const Pixel centre{c.x + (i % 3 - 1) * a, c.row + (i / 3 - 1) * b};
    cell.Circle(centre, kDotRadius);
    cell.Fill(centre, 1);
  }
}

// Spokes from a small hub in the eight compass directions, clockwise from
// north; the hub is always drawn, so an empty set still shows a figure. A
// thin frame around them, as around a dot set, holds the place of every
// spoke: one left out leaves its room empty, and a figure beside the set
// stands outside the frame, never where a spoke would be.
constexpr int kRaysFrameMargin = 5;

void DrawRays(int mask, const Region& r, CellDrawing& cell) {
  const Pixel c = r.Centre();
  const double a = std::min(r.HalfWidth() - 1 - kRaysFrameMargin, 30);
  const int frame_x = static_cast<int>(a) + kRaysFrameMargin;
  const int frame_row = static_cast<int>(std::lround(AcrossAsRows(a))) + kRaysFrameMargin;
  cell.Rectangle({c.x - frame_x, c.row - frame_row}, {c.x + frame_x, c.row + frame_row});
  constexpr double kHub = 5;
  cell.Circle(c, static_cast<int>(kHub));
  for (int i = 0; i < 8; ++i) {
    if ((mask >> i & 1) == 0) continue;
    const double angle = std::numbers::pi / 4 * i;
    const double u = std::sin(angle);
    const double v = -std::cos(angle);
    const auto at = [&](double length) {
      return Pixel{c.x + static_cast<int>(std::lround(u * length)),
                   c.row + static_cast<int>(std::lround(AcrossAsRows(v * length)))};
    };
    cell.Line(at(kHub + 3), at(a), 3);
  }
}

// Nested outlines around one centre: a large ring, a square inside it, a
// diamond inside the square and a solid dot in the middle, large enough to
// be seen at a glance.
constexpr int kNestDotRadius = 4;

void DrawNest(int mask, const Region& r, CellDrawing& cell) {
  const Pixel c = r.Centre();
  const int ring = std::min(r.HalfWidth(), 32);
  const int box = 19;
  const int diamond = 13;
  std::vector<CommandRange> layers;
  const auto layer = [&](int element, auto draw) {
    if ((mask & element) == 0) return;
    const size_t first = cell.Commands().size();
    draw();
    layers.push_back({first, cell.Commands().size()});
  };
  layer(1, [&] { cell.Circle(c, ring); });
  layer(2, [&] { DrawFigure({CategoryIndex("shape", "square"), 0, box, 0, 0, c}, cell); });
  layer(4, [&] { DrawFigure({CategoryIndex("shape", "diamond"), 0, diamond, 0, 0, c}, cell); });
  layer(8, [&] {
    cell.Circle(c, kNestDotRadius);
    cell.Fill(c, 1);
  });
  if (layers.size() > 1) cell.AddNesting(std::move(layers));
}

// The set attributes and how each is drawn; a panel has at most one.
struct SetDrawer {
  std::string_view attr;
  void (*draw)(int mask, const Region& r, CellDrawing& cell);
};

constexpr std::array<SetDrawer, 4> kSetDrawers{{
    {"lines", DrawLines},
    {"dots", DrawDots},
    {"rays", DrawRays},
    {"nest", DrawNest},
}};

// A set figure is one figure: its elements keep their places in it.
void DrawSet(const SetDrawer& set, int mask, const Region& r, CellDrawing& cell) {
  cell.BeginFigure(std::string(set.attr) + " " + std::to_string(mask) + " " +
                       std::to_string(r.HalfWidth()) + " " + std::to_string(r.HalfHeight()),
                   r.Centre());
  set.draw(mask, r, cell);
  cell.EndFigure();
}

// Which way the two parts of a picture stand.
enum Direction { kAcross, kDown };

// The two parts of a picture, each drawn in its part of the cell and not yet
// moved: the set or the first group first.
struct DrawnParts {
  std::array<CellDrawing, 2> part;
  Direction direction = kAcross;
  bool swapped = false;
};

// The set a panel draws, if any.
const SetDrawer* FindSet(const Panel& panel) {
  const SetDrawer* set = nullptr;
  for (const SetDrawer& drawer : kSetDrawers) {
    if (!panel.contains(drawer.attr)) continue;
    if (set != nullptr) throw std::invalid_argument("two sets share no cell");
    set = &drawer;
  }
  return set;
}

std::optional<DrawnParts> DrawParts(const Panel& panel) {
  const std::optional<Group> first = ReadGroup(panel, "");
  const std::optional<Group> second = ReadGroup(panel, "2");
  const SetDrawer* set = FindSet(panel);
  if (second && !first) throw std::invalid_argument("a second group without a first");
  if (second && set != nullptr) {
    throw std::invalid_argument("two groups and a set do not fit one cell");
  }
  const bool swapped = Value(panel, "swap", 0) == 1;
  const bool two = (first && set != nullptr) || (second && Value(panel, "pair", 0) != 1);
  if (!two) {
    if (swapped) throw std::invalid_argument("one part cannot swap");
    return std::nullopt;
  }
  DrawnParts parts;
  parts.swapped = swapped;
  if (set != nullptr) {
    DrawSet(*set, panel.find(set->attr)->second, kSetPart, parts.part[0]);
    DrawGroup(*first, kRight, parts.part[1]);
  } else if (Value(panel, "pair", 0) == 0) {
    DrawGroup(*first, kLeft, parts.part[0]);
    DrawGroup(*second, kRight, parts.part[1]);
  } else {
    DrawGroup(*first, kTop, parts.part[0]);
    DrawGroup(*second, kBottom, parts.part[1]);
    parts.direction = kDown;
  }
  return parts;
}

// Which of the parts stands first (left, or on top).
size_t FirstSide(const DrawnParts& parts) { return parts.swapped ? 1 : 0; }

std::array<PairRoom::Sides, 2>& RoomOf(PairRoom& room, Direction direction) {
  return direction == kAcross ? room.across : room.down;
}

const std::array<PairRoom::Sides, 2>& RoomOf(const PairRoom& room, Direction direction) {
  return direction == kAcross ? room.across : room.down;
}

int Length(const Box& box, Direction direction) {
  return direction == kAcross ? box.Width() : box.Height();
}

// Moves the two parts against the kPartGap between them: the first side's
// part ends, and the second's begins, where the room kept for each side
// puts the gap, so that where a part stands depends only on its own extent
// and its side, never on the other part; the room of both and the gap are
// centred in the cell.
void Place(DrawnParts& parts, const PairRoom& room) {
  const size_t first_side = FirstSide(parts);
  CellDrawing& first = parts.part[first_side];
  CellDrawing& second = parts.part[1 - first_side];
  const Box a = first.Extent();
  const Box b = second.Extent();
  const Direction d = parts.direction;
  const std::array<PairRoom::Sides, 2>& kept = RoomOf(room, d);
  const int first_room = std::max(kept[first_side][0], Length(a, d));
  const int second_room = std::max(kept[1 - first_side][1], Length(b, d));
  const int cell_length = d == kAcross ? kCellWidth : kCellHeight;
  const int start = (cell_length - (first_room + kPartGap + second_room)) / 2;
  const int first_at = start + first_room - Length(a, d);
  const int second_at = start + first_room + kPartGap;
  if (d == kAcross) {
    first.Translate(first_at - a.x0, 0);
    second.Translate(second_at - b.x0, 0);
  } else {
    first.Translate(0, first_at - a.row0);
    second.Translate(0, second_at - b.row0);
  }
}

}  // namespace

Pixel PlaceCentre(int place, int half_width_px) {
  return PlaceCentreIn(kWhole, place, half_width_px);
}

std::optional<std::string_view> SetAttribute(const Panel& panel) {
  const SetDrawer* set = FindSet(panel);
  if (set == nullptr) return std::nullopt;
  return set->attr;
}

PairRoom ItemPairRoom(const std::vector<Panel>& panels) {
  PairRoom room;
  for (const Panel& panel : panels) {
    const std::optional<DrawnParts> parts = DrawParts(panel);
    if (!parts) continue;
    std::array<PairRoom::Sides, 2>& kept = RoomOf(room, parts->direction);
    const size_t first_side = FirstSide(*parts);
    for (size_t part = 0; part < 2; ++part) {
      int& side = kept[part][part == first_side ? 0 : 1];
      side = std::max(side, Length(parts->part[part].Extent(), parts->direction));
    }
  }
  return room;
}

std::optional<std::array<CellDrawing, 2>> PanelParts(const Panel& panel, const PairRoom& room) {
  std::optional<DrawnParts> parts = DrawParts(panel);
  if (!parts) return std::nullopt;
  Place(*parts, room);
  return parts->part;
}

void RenderPanel(const Panel& panel, CellDrawing& cell, const PairRoom& room) {
  if (std::optional<DrawnParts> parts = DrawParts(panel)) {
    Place(*parts, room);
    const size_t first_side = FirstSide(*parts);
    cell.Append(parts->part[first_side]);
    cell.Append(parts->part[1 - first_side]);
    return;
  }
  const std::optional<Group> first = ReadGroup(panel, "");
  if (const SetDrawer* set = FindSet(panel)) {
    DrawSet(*set, panel.find(set->attr)->second, kWhole, cell);
    return;
  }
  if (!first) return;
  const std::optional<Group> second = ReadGroup(panel, "2");
  if (second) {
    DrawInside(*first, *second, kWhole, cell);
    return;
  }
  DrawGroup(*first, kWhole, cell);
}

}  // namespace iq::mkq
