/*
 * Draws a matrix item through the headless host and turns what the pixels show into lines of text,
 * one per fault, so an empty list means that nothing was found. PixelFaults gathers it all: the
 * completed question screen goes to LegibilityFaults, which measures gaps and frames between and
 * around whole pictures. The list from ItemDrawings goes to LikenessFaults and SpacingFaults,
 * which draw single figures or outlines alone to compare them. Those two put one piece of every
 * drawing on a screen at a time, so each drawing in the list needs a cell of its own.
 */
#include "panel_checks.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "figure_checks.h"
#include "formats/draw_cells.h"
#include "pair_checks.h"
#include "panel_render.h"
#include "question_build.h"

namespace iq::mkq {
namespace {

// Which columns and which rows of a cell have a lit pixel.
struct Occupancy {
  // Both start all blank, so a cell without a lit pixel leaves no true entry; FirstLit and LastLit
  // have defined results for that case.
  std::vector<bool> columns = std::vector<bool>(kCellWidth_px, false);
  std::vector<bool> rows = std::vector<bool>(kCellHeight_px, false);
};

// Any value but 0 counts as lit, whatever its shade. Pixels are stored row by row, the top row
// first.
Occupancy OccupancyOf(const CellPixels& pixels) {
  Occupancy o;
  for (int row = 0; row < kCellHeight_px; ++row) {
    for (int x = 0; x < kCellWidth_px; ++x) {
      if (pixels[static_cast<size_t>(row * kCellWidth_px + x)] == 0) continue;
      o.columns[static_cast<size_t>(x)] = true;
      o.rows[static_cast<size_t>(row)] = true;
    }
  }
  return o;
}

// With nothing lit this is the size of the list, one past its last index.
int FirstLit(const std::vector<bool>& lit) {
  return static_cast<int>(std::find(lit.begin(), lit.end(), true) - lit.begin());
}

// The distance from the reverse hit to rend() is the index plus one: with index 5 the last lit of
// 10, it is 6, and the result 5. With nothing lit it is 0, and the result -1.
int LastLit(const std::vector<bool>& lit) {
  return static_cast<int>(lit.rend() - std::find(lit.rbegin(), lit.rend(), true)) - 1;
}

// The longest run of blank lines between the first and the last lit one.
int InnerGap(const std::vector<bool>& lit) {
  // In a blank cell first is the size and last is -1, so the loop does not run and the gap is 0.
  // Blank lines outside the figures are left out, as they belong to the gap between pictures.
  const int first = FirstLit(lit);
  const int last = LastLit(lit);
  int longest = 0;
  int run = 0;
  for (int i = first; i <= last; ++i) {
    run = lit[static_cast<size_t>(i)] ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string PositionName(int position) { return "picture " + std::to_string(position); }

// Two neighbouring pictures, the second to the right of (or below) the first.
void CheckNeighbours(const std::vector<bool>& near_lit, int near_origin,
                     const std::vector<bool>& far_lit, int far_origin, const std::string& names,
                     std::vector<std::string>& faults) {
  // The origins turn cell pixels into screen pixels, and the last 1 leaves only the blank lines
  // between the two. With origins 0 and 120, a near picture lit up to 79 and a far one lit from
  // 30, the gap is 150 - 79 - 1 = 70.
  const int gap = far_origin + FirstLit(far_lit) - (near_origin + LastLit(near_lit)) - 1;
  const int inner = std::max(InnerGap(near_lit), InnerGap(far_lit));
  // Doubling the inner gap avoids a rounded half: beside a gap of 70, an inner gap of 35 passes
  // and one of 36 is a fault.
  if (2 * inner > gap) {
    faults.push_back(names + ": a gap of " + std::to_string(inner) +
                     " pixels inside a picture beside " + std::to_string(gap) +
                     " pixels between the pictures");
  }
}

// A figure of a drawing as it stands in one cell.
struct PlacedFigure {
  // Points into the list given to FiguresByCell, so that list must outlive the figure and must not
  // be resized meanwhile; the commands are copies.
  const PlacedDrawing* drawing = nullptr;
  FigureMark mark;
  std::vector<Command> commands;
};

// Keeps one entry per drawing, even for a drawing without figures, in the order of the list. A
// mark's first and end are a half-open range of indices into the drawing's commands.
std::vector<std::vector<PlacedFigure>> FiguresByCell(const std::vector<PlacedDrawing>& drawings) {
  std::vector<std::vector<PlacedFigure>> cells;
  for (const PlacedDrawing& placed : drawings) {
    std::vector<PlacedFigure> figures;
    for (const FigureMark& mark : placed.drawing.Figures()) {
      const auto& commands = placed.drawing.Commands();
      figures.push_back({&placed,
                         mark,
                         {commands.begin() + static_cast<long>(mark.first),
                          commands.begin() + static_cast<long>(mark.end)}});
    }
    cells.push_back(std::move(figures));
  }
  return cells;
}

// The lit pixels of a cell relative to a point of it.
using Shape = std::set<std::tuple<int, int, int>>;

// Subtracting the origin makes shapes from different places in a cell comparable. The pixel's
// value is part of each entry, so the same outline in another shade is another shape.
Shape ShapeAround(const CellPixels& pixels, Pixel origin) {
  Shape shape;
  for (int row = 0; row < kCellHeight_px; ++row) {
    for (int x = 0; x < kCellWidth_px; ++x) {
      const uint8_t p = pixels[static_cast<size_t>(row * kCellWidth_px + x)];
      if (p != 0) shape.insert({x - origin.x, row - origin.row, p});
    }
  }
  return shape;
}

// A thin frame drawn around figures (a dot set, a line set, the places of
// a figure), in cell pixels, its lines included.
std::vector<Box> Frames(const CellDrawing& drawing) {
  // Each rectangle command of the drawing is taken for a frame, whichever figure it belongs to.
  std::vector<Box> frames;
  for (const Command& c : drawing.Commands()) {
    if (c.op != Op::kRectangle) continue;
    // Command operands count rows from the bottom of the cell, pixels from the top: operand 0 is
    // the last row. The flip also reverses which corner is higher, hence the min and max below.
    const auto row = [&](size_t i) { return kCellHeight - 1 - c.operands.at(i); };
    frames.push_back({std::min(c.operands[0], c.operands[2]), std::min(row(1), row(3)),
                      std::max(c.operands[0], c.operands[2]), std::max(row(1), row(3))});
  }
  return frames;
}

// The fewest blank pixels between the frame and what it holds, across and
// down; what lies outside the frame does not count.
Clearance InsideClearance(const CellPixels& pixels, const Box& frame) {
  // Starts at the full cell size, so a frame that holds nothing reports a large clearance and no
  // fault. With the frame's left line at 3 and a lit pixel at 10, across becomes at most 10 - 3 -
  // 1 = 6.
  Clearance least{kCellWidth, kCellHeight};
  for (int row = frame.row0 + 1; row < frame.row1; ++row) {
    for (int x = frame.x0 + 1; x < frame.x1; ++x) {
      if (pixels[static_cast<size_t>(row * kCellWidth_px + x)] == 0) continue;
      least.across = std::min({least.across, x - frame.x0 - 1, frame.x1 - x - 1});
      least.down = std::min({least.down, row - frame.row0 - 1, frame.row1 - row - 1});
    }
  }
  return least;
}

// The drawings are rebuilt only to learn where the frames lie; the pixels come from the completed
// screen. That screen must therefore be drawn from the same item, with the answer in its empty
// position.
void FrameClearances(const Framebuffer& completed, const MatrixItem& item,
                     std::vector<std::string>& faults) {
  for (const PlacedDrawing& placed : ItemDrawings(item)) {
    const CellPixels pixels = CellOf(completed, placed.cell);
    for (const Box& frame : Frames(placed.drawing)) {
      const Clearance c = InsideClearance(pixels, frame);
      if (c.across < kInsideFrameClearance.across || c.down < kInsideFrameClearance.down) {
        faults.push_back(placed.where + ": figures " + std::to_string(c.across) +
                         " pixels across and " + std::to_string(c.down) +
                         " rows down from the frame around them");
      }
    }
  }
}

// The parts of a drawing that the spacing check draws alone, and the pairs
// of them that must keep apart.
struct SpacedPair {
  // Indices into SpacedParts::parts. For a nested pair the order matters: a is the outer outline
  // and b the inner one.
  size_t a = 0, b = 0;
  Clearance need;
  bool nested = false;
  std::string what;
};

// The place of a part in this list is also the round in which SpacingFaults draws it, and so its
// index among the drawn pixels.
struct SpacedParts {
  std::vector<CommandRange> parts;
  std::vector<SpacedPair> pairs;
};

// Figures come first, then the layers of each nesting. Layers are listed again as parts of their
// own because a nested figure is marked as one figure, whose outlines could not be told apart if
// drawn together.
SpacedParts PartsToSpace(const CellDrawing& drawing) {
  SpacedParts spaced;
  const std::vector<FigureMark>& figures = drawing.Figures();
  for (size_t i = 0; i < figures.size(); ++i) {
    spaced.parts.push_back({figures[i].first, figures[i].end});
    for (size_t j = 0; j < i; ++j) {
      // An equal key stands for membership of one group, so figures described differently are not
      // compared here. Taking only j below i lists each pair once: three equal figures give (0,1),
      // (0,2) and (1,2).
      if (figures[j].key != figures[i].key) continue;
      spaced.pairs.push_back(
          {j, i, kGroupGap, false, "two figures (" + figures[i].key + ") of one group"});
    }
  }
  for (const std::vector<CommandRange>& layers : drawing.Nestings()) {
    const size_t first = spaced.parts.size();
    spaced.parts.insert(spaced.parts.end(), layers.begin(), layers.end());
    // Starting at first + 1 keeps the outermost layer from being paired with the part listed
    // before it. With one figure and three layers, the layers are parts 1 to 3 and the pairs (1,2)
    // and (2,3).
    for (size_t i = first + 1; i < spaced.parts.size(); ++i) {
      spaced.pairs.push_back(
          {i - 1, i, kNestedGap, true, "a nested outline and the one around it"});
    }
  }
  return spaced;
}

// Points outside the cell count as blank, so the searches around a pixel near the edge need no
// bounds of their own.
bool Lit(const CellPixels& p, int x, int row) {
  return x >= 0 && x < kCellWidth_px && row >= 0 && row < kCellHeight_px &&
         p[static_cast<size_t>(row * kCellWidth_px + x)] != 0;
}

// Side by side: whether some lit pixel of `a` has one of `b` within `need`
// blank pixels across and rows down, so that the two are apart across or
// down everywhere.
bool TooClose(const CellPixels& a, const CellPixels& b, Clearance need) {
  for (int row = 0; row < kCellHeight_px; ++row) {
    for (int x = 0; x < kCellWidth_px; ++x) {
      if (!Lit(a, x, row)) continue;
      // The window includes `need` itself, since pixels d apart have d - 1 blanks between them.
      // With a need of 4 across, pixels of one row at 10 and 14 leave 3 blanks and are too close,
      // while 10 and 15 pass. Overlapping pixels are caught by the zero offset.
      for (int dr = -need.down; dr <= need.down; ++dr) {
        for (int dx = -need.across; dx <= need.across; ++dx) {
          if (Lit(b, x + dx, row + dr)) return true;
        }
      }
    }
  }
  return false;
}

// One inside the other: whether some lit pixel of `inner` has the outline
// `outer` fewer than `need.across` blank pixels away along its row, or
// fewer than `need.down` rows along its column, as the frame check measures.
bool TooCloseInside(const CellPixels& outer, const CellPixels& inner, Clearance need) {
  for (int row = 0; row < kCellHeight_px; ++row) {
    for (int x = 0; x < kCellWidth_px; ++x) {
      if (!Lit(inner, x, row)) continue;
      // Looks only along the pixel's own row, then its own column. The box used by TooClose would
      // also count an outline that passes diagonally, though row and column are clear.
      for (int d = 1; d <= need.across; ++d) {
        if (Lit(outer, x - d, row) || Lit(outer, x + d, row)) return true;
      }
      for (int d = 1; d <= need.down; ++d) {
        if (Lit(outer, x, row - d) || Lit(outer, x, row + d)) return true;
      }
    }
  }
  return false;
}

}  // namespace

// Each part is drawn without its neighbours because on a shared screen nobody could tell which lit
// pixel belongs to which part. Sharing a round among all drawings keeps the number of screens at
// the largest part count of one drawing, not the sum.
std::vector<std::string> SpacingFaults(HeadlessHost& host,
                                       const std::vector<PlacedDrawing>& drawings) {
  std::vector<SpacedParts> spaced;
  size_t rounds = 0;
  for (const PlacedDrawing& placed : drawings) {
    spaced.push_back(PartsToSpace(placed.drawing));
    rounds = std::max(rounds, spaced.back().parts.size());
  }
  // Every part of every drawing alone in its cell, one part per cell at a time.
  std::vector<std::vector<CellPixels>> drawn(drawings.size());
  for (size_t round = 0; round < rounds; ++round) {
    std::vector<Command> commands;
    for (size_t d = 0; d < drawings.size(); ++d) {
      if (round >= spaced[d].parts.size()) continue;
      const CommandRange range = spaced[d].parts[round];
      const auto& all = drawings[d].drawing.Commands();
      // Selecting the cell must come before the part's commands, which then draw into that cell.
      commands.push_back({Op::kSelectCell, {drawings[d].cell}});
      commands.insert(commands.end(), all.begin() + static_cast<long>(range.first),
                      all.begin() + static_cast<long>(range.end));
    }
    const Framebuffer screen = DrawCommands(host, commands);
    for (size_t d = 0; d < drawings.size(); ++d) {
      // The same test as in the loop above, so a drawing gets exactly one entry per part and
      // drawn[d][k] holds part k, as the pairs expect.
      if (round < spaced[d].parts.size()) drawn[d].push_back(CellOf(screen, drawings[d].cell));
    }
  }
  std::vector<std::string> faults;
  for (size_t d = 0; d < drawings.size(); ++d) {
    for (const SpacedPair& pair : spaced[d].pairs) {
      const CellPixels& a = drawn[d][pair.a];
      const CellPixels& b = drawn[d][pair.b];
      if (!(pair.nested ? TooCloseInside(a, b, pair.need) : TooClose(a, b, pair.need))) continue;
      faults.push_back(drawings[d].where + ": " + pair.what + " keep fewer than " +
                       std::to_string(pair.need.across) + " blank pixels across or " +
                       std::to_string(pair.need.down) + " rows down between them");
    }
  }
  return faults;
}

// The answer's commands are appended to the question's own before the bytes are made, so both go
// through one drawing. It is placed with the item's pair room, the same that ItemDrawings uses, so
// it stands where it does there.
Framebuffer DrawCompletedMatrix(HeadlessHost& host, const MatrixItem& item) {
  Question question = MatrixQuestion(item);
  const int cell = MatrixDrawCell(item.empty);
  AppendCell(
      cell,
      PanelInCell(item.panels[static_cast<size_t>(item.empty - 1)], cell, MatrixPairRoom(item)),
      question.commands);
  return DrawQuestion(host, question.Bytes(), item.number);
}

std::vector<std::string> LegibilityFaults(const Framebuffer& completed, const MatrixItem& item) {
  std::vector<std::string> faults;
  std::array<Occupancy, 9> occupancy;
  for (int position = 1; position <= 9; ++position) {
    // All nine are measured first because each picture is compared with ones that come later.
    occupancy[static_cast<size_t>(position - 1)] =
        OccupancyOf(CellOf(completed, MatrixDrawCell(position)));
  }
  for (int position = 1; position <= 9; ++position) {
    const Occupancy& here = occupancy[static_cast<size_t>(position - 1)];
    const CellViewport at = DrawCell(MatrixDrawCell(position)).value();
    // Positions 3, 6 and 9 end a row and have no right neighbour. As the list counts from 0,
    // occupancy[position] is the picture after this one, and occupancy[position + 2] further down
    // is the one below it.
    if (position % 3 != 0) {
      const CellViewport right = DrawCell(MatrixDrawCell(position + 1)).value();
      CheckNeighbours(here.columns, at.x1, occupancy[static_cast<size_t>(position)].columns,
                      right.x1, PositionName(position) + " and " + PositionName(position + 1),
                      faults);
    }
    if (position <= 6) {
      const CellViewport below = DrawCell(MatrixDrawCell(position + 3)).value();
      CheckNeighbours(here.rows, at.y1, occupancy[static_cast<size_t>(position + 2)].rows, below.y1,
                      PositionName(position) + " over " + PositionName(position + 3), faults);
    }
  }
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    const Occupancy o = OccupancyOf(CellOf(completed, kFirstAnswerCell + static_cast<int>(i)));
    // The first lit index equals the number of blank lines before it, so a figure that starts in
    // column 3 leaves 3 and just passes. A blank candidate yields the full width or height on
    // every side and raises no fault here.
    const int clearance = std::min({FirstLit(o.columns), kCellWidth_px - 1 - LastLit(o.columns),
                                    FirstLit(o.rows), kCellHeight_px - 1 - LastLit(o.rows)});
    if (clearance < kFrameClearance_px) {
      faults.push_back("candidate " + std::to_string(i + 1) + " leaves only " +
                       std::to_string(clearance) + " blank pixels to its frame");
    }
  }
  FrameClearances(completed, item, faults);
  return faults;
}

namespace {

// A panel of the item, the cell that shows it and what to call it in a fault.
struct ItemPanel {
  int cell = 0;
  NamedPanel named;
};

// The item's nine pictures (the missing one included), then its candidates.
std::vector<ItemPanel> ItemPanels(const MatrixItem& item) {
  std::vector<ItemPanel> panels;
  for (int position = 1; position <= 9; ++position) {
    panels.push_back({MatrixDrawCell(position),
                      {PositionName(position), item.panels[static_cast<size_t>(position - 1)]}});
  }
  for (size_t i = 0; i < item.candidates.size(); ++i) {
    panels.push_back({kFirstAnswerCell + static_cast<int>(i),
                      {"candidate " + std::to_string(i + 1), item.candidates[i]}});
  }
  return panels;
}

}  // namespace

std::vector<PlacedDrawing> ItemDrawings(const MatrixItem& item) {
  std::vector<PlacedDrawing> drawings;
  // Worked out once for the whole item, so that pictures and candidates of two parts are all
  // placed by the same room.
  const PairRoom room = MatrixPairRoom(item);
  for (const auto& [cell, named] : ItemPanels(item)) {
    drawings.push_back({cell, named.first, PanelInCell(named.second, cell, room)});
  }
  return drawings;
}

std::vector<std::string> LikenessFaults(HeadlessHost& host,
                                        const std::vector<PlacedDrawing>& drawings) {
  const std::vector<std::vector<PlacedFigure>> cells = FiguresByCell(drawings);
  size_t rounds = 0;
  for (const auto& figures : cells) rounds = std::max(rounds, figures.size());
  // The first drawing of every description, and where it stood.
  std::map<std::string, std::pair<std::string, Shape>> first_seen;
  std::vector<std::string> faults;
  for (size_t round = 0; round < rounds; ++round) {
    // One figure per cell at a time, so that each is drawn alone.
    std::vector<Command> commands;
    // Pointers into cells, which stays unchanged until the function ends.
    std::vector<const PlacedFigure*> drawn;
    for (const auto& figures : cells) {
      if (round >= figures.size()) continue;
      const PlacedFigure& f = figures[round];
      commands.push_back({Op::kSelectCell, {f.drawing->cell}});
      commands.insert(commands.end(), f.commands.begin(), f.commands.end());
      drawn.push_back(&f);
    }
    const Framebuffer screen = DrawCommands(host, commands);
    for (const PlacedFigure* f : drawn) {
      Shape shape = ShapeAround(CellOf(screen, f->drawing->cell), f->mark.origin);
      // try_emplace leaves an existing entry alone, so the first drawing stays the reference and
      // each later one that differs gives its own fault. The shape is passed as a copy, as it is
      // still needed for the comparison.
      const auto [seen, inserted] = first_seen.try_emplace(f->mark.key, f->drawing->where, shape);
      if (inserted || seen->second.second == shape) continue;
      faults.push_back("a figure (" + f->mark.key + ") of " + seen->second.first +
                       " is drawn otherwise in " + f->drawing->where);
    }
  }
  return faults;
}

// The faults come in a fixed order: figures, legibility, likeness, spacing, then the places of
// parts. No check stops the later ones, so one call reports them all.
std::vector<std::string> PixelFaults(HeadlessHost& host, const MatrixItem& item) {
  std::vector<std::string> faults = FigureFaults(item);
  for (std::string& fault : LegibilityFaults(DrawCompletedMatrix(host, item), item)) {
    faults.push_back(std::move(fault));
  }
  const std::vector<PlacedDrawing> drawings = ItemDrawings(item);
  for (std::string& fault : LikenessFaults(host, drawings)) faults.push_back(std::move(fault));
  for (std::string& fault : SpacingFaults(host, drawings)) faults.push_back(std::move(fault));
  std::vector<NamedPanel> panels;
  // The panels are moved out of a temporary list, so the item itself is untouched; the cells are
  // dropped, as PairPlaceFaults takes only names and panels.
  for (ItemPanel& panel : ItemPanels(item)) panels.push_back(std::move(panel.named));
  for (std::string& fault : PairPlaceFaults(panels, MatrixPairRoom(item))) {
    faults.push_back(std::move(fault));
  }
  return faults;
}

}  // namespace iq::mkq
