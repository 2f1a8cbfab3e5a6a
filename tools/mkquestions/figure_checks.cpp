#include "figure_checks.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string_view>

#include "panel_render.h"
#include "shapes.h"

namespace iq::mkq {
namespace {

// The pictures (the missing one included) and the candidates.
std::vector<const Panel*> AllPanels(const MatrixItem& item) {
  std::vector<const Panel*> panels;
  for (const Panel& panel : item.panels) panels.push_back(&panel);
  for (const Panel& panel : item.candidates) panels.push_back(&panel);
  return panels;
}

bool IsPatterned(int shade) {
  const int pattern = ShadePattern(shade);
  return pattern != 0 && pattern != 1;
}

// The groups of a panel by the suffix of their attributes.
constexpr const char* kGroups[] = {"", "2"};

// One figure group of a picture as the checks see it.
struct GroupLook {
  int shape = 0;
  int half_width_px = 0;
  int shade = 0;
  int turn = 0;
};

std::vector<GroupLook> Groups(const MatrixItem& item) {
  std::vector<GroupLook> groups;
  for (const Panel* panel : AllPanels(item)) {
    for (const std::string suffix : kGroups) {
      const std::optional<int> shape = Get(*panel, "shape" + suffix);
      if (!shape || *shape == 0) continue;
      groups.push_back({*shape, HalfWidthOfSize(Get(*panel, "size" + suffix).value_or(3)),
                        Get(*panel, "shade" + suffix).value_or(0),
                        Get(*panel, "turn" + suffix).value_or(0)});
    }
  }
  return groups;
}

int SizeOfHalfWidth(int half_width_px) {
  int size = 1;
  while (HalfWidthOfSize(size) < half_width_px) ++size;
  return size;
}

// The faults of one figure: what it is and why it cannot be read.
std::vector<std::string> Unreadable(const GroupLook& g, bool two_patterns) {
  const bool arrow = g.shape == CategoryIndex("shape", "arrow");
  const bool patterned = IsPatterned(g.shade);
  const std::string size = " of size " + std::to_string(SizeOfHalfWidth(g.half_width_px));
  std::vector<std::string> faults;
  if (g.half_width_px < kLeastReadableHalfWidth_px && (arrow || patterned)) {
    faults.push_back((patterned ? "a figure with a patterned fill" : "an arrow") + size +
                     " is too small to read");
  }
  if (arrow && g.shade == CategoryIndex("shade", "lines")) {
    faults.push_back("a striped arrow reads as a stack of bars");
  }
  if (arrow && g.turn % 2 == 1 && g.shade != CategoryIndex("shade", "solid") &&
      g.half_width_px < kLeastDiagonalArrowHalfWidth_px) {
    faults.push_back("a diagonal arrow that is not solid" + size + " is too small to read");
  }
  if (two_patterns && patterned && g.half_width_px < kLeastTwoPatternsHalfWidth_px) {
    faults.push_back("two patterned fills" + size + " are too small to tell apart");
  }
  return faults;
}

void SmallFigures(const MatrixItem& item, std::vector<std::string>& faults) {
  const std::vector<GroupLook> groups = Groups(item);
  std::set<int> patterns;
  for (const GroupLook& g : groups) {
    if (IsPatterned(g.shade)) patterns.insert(g.shade);
  }
  std::set<std::string> said;
  for (const GroupLook& g : groups) {
    for (std::string& fault : Unreadable(g, patterns.size() > 1)) {
      if (said.insert(fault).second) faults.push_back(std::move(fault));
    }
  }
}

// Round shapes (a circle and the polygons of five or more sides) that an
// item shows smaller than the least half-width that tells them apart.
void RoundShapes(const MatrixItem& item, std::vector<std::string>& faults) {
  std::set<int> small_round;
  for (const GroupLook& g : Groups(item)) {
    const std::string_view name = Attribute("shape").names.at(static_cast<size_t>(g.shape));
    const bool round = name == "circle" || name == "pentagon" || name == "hexagon";
    if (round && g.half_width_px < kLeastRoundShapesHalfWidth_px) small_round.insert(g.shape);
  }
  if (small_round.size() < 2) return;
  std::string names;
  for (const int shape : small_round) {
    names += (names.empty() ? "" : " and ") +
             std::string(Attribute("shape").names.at(static_cast<size_t>(shape)));
  }
  faults.push_back("a small " + names + " look alike");
}

// How large a figure of that shape and sides is drawn at a size, as the
// eye compares two sizes: the width of its outline (a square is narrower
// than a circle of the same size), and for an arrow its length, rows
// counted as the pixels across they look.
double DrawnSize(int shape, int sides, int size) {
  CellDrawing cell;
  DrawFigure({shape, sides, HalfWidthOfSize(size), 0, 0, {kCellWidth / 2, kCellHeight / 2}}, cell);
  const Box extent = cell.Extent();
  if (shape == CategoryIndex("shape", "arrow")) return extent.Height() / kPixelHeightRatio;
  return extent.Width();
}

// Of two sizes of one attribute that the item uses, each figure that it
// draws at both is drawn at least kLeastSizeRatio times wider at the larger.
void SizeSteps(const MatrixItem& item, std::vector<std::string>& faults) {
  for (const std::string suffix : kGroups) {
    // The sizes of the attribute, and every shape (with its sides) drawn at
    // each.
    std::map<int, std::set<std::array<int, 2>>> shapes_at;
    for (const Panel* panel : AllPanels(item)) {
      const std::optional<int> size = Get(*panel, "size" + suffix);
      if (!size) continue;
      shapes_at[*size].insert({Get(*panel, "shape" + suffix).value_or(0),
                               suffix.empty() ? Get(*panel, "sides").value_or(0) : 0});
    }
    for (auto it = shapes_at.begin(); it != shapes_at.end() && std::next(it) != shapes_at.end();
         ++it) {
      const auto& [small, small_shapes] = *it;
      const auto& [large, large_shapes] = *std::next(it);
      bool alike = HalfWidthOfSize(large) < kLeastSizeRatio * HalfWidthOfSize(small);
      for (const auto& [shape, sides] : small_shapes) {
        if ((shape == 0 && sides == 0) || !large_shapes.contains({shape, sides})) continue;
        alike = alike ||
                DrawnSize(shape, sides, large) < kLeastSizeRatio * DrawnSize(shape, sides, small);
      }
      if (alike) {
        faults.push_back("sizes " + std::to_string(small) + " and " + std::to_string(large) +
                         " of size" + suffix + " are too alike");
      }
    }
  }
}

// A placed figure: its place and half-width.
struct PlacedFigure {
  int place = 0;
  int half_width_px = 0;

  auto operator<=>(const PlacedFigure&) const = default;
};

// Two placed figures stand apart when the blank pixels between their
// extents across, or the blank rows down, are enough.
bool Apart(const PlacedFigure& a, const PlacedFigure& b) {
  const Pixel ca = PlaceCentre(a.place, a.half_width_px);
  const Pixel cb = PlaceCentre(b.place, b.half_width_px);
  const int across = std::abs(ca.x - cb.x) - a.half_width_px - b.half_width_px - 1;
  const int down =
      std::abs(ca.row - cb.row) - HalfHeight(a.half_width_px) - HalfHeight(b.half_width_px) - 1;
  return across >= kLeastPlaceGap_px || down >= kLeastPlaceGap_px;
}

std::string Describe(const PlacedFigure& f) {
  return std::to_string(2 * f.half_width_px + 1) + " pixels wide at place " +
         std::to_string(f.place);
}

void Places(const MatrixItem& item, std::vector<std::string>& faults) {
  std::set<PlacedFigure> used;
  for (const Panel* panel : AllPanels(item)) {
    const std::optional<int> place = Get(*panel, "place");
    if (place) used.insert({*place, HalfWidthOfSize(Get(*panel, "size").value_or(3))});
  }
  for (auto a = used.begin(); a != used.end(); ++a) {
    for (auto b = std::next(a); b != used.end(); ++b) {
      if (a->place == b->place || Apart(*a, *b)) continue;
      faults.push_back("figures " + Describe(*a) + " and " + Describe(*b) + " come too close");
    }
  }
}

}  // namespace

std::vector<std::string> FigureFaults(const MatrixItem& item) {
  std::vector<std::string> faults;
  SmallFigures(item, faults);
  RoundShapes(item, faults);
  SizeSteps(item, faults);
  Places(item, faults);
  return faults;
}

}  // namespace iq::mkq
