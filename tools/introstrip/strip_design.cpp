#include "introstrip/strip_design.h"

#include <array>
#include <functional>

#include "platform/graphics.h"

namespace iq::strip {
namespace {

// A cell is 14 x 10 pixels, which the screen's tall pixels (1.371 : 1) show
// as a square; a grid is three cells a side with shared lines.
constexpr int kCellWidth_px = 14;
constexpr int kCellHeight_px = 10;
constexpr int kGridWidth_px = 3 * kCellWidth_px + 1;
constexpr int kGridHeight_px = 3 * kCellHeight_px + 1;
constexpr int kGrids = 6;
constexpr int kGap_px = 4;
constexpr int kLeft_px = (kStripWidth_px - kGrids * kGridWidth_px - (kGrids - 1) * kGap_px) / 2;
constexpr int kTop_px = 1;
constexpr int kWhite = 15;

// The figure in one cell: (row, column) 0..2, the centre of the cell's
// inside in viewport coordinates.
using CellFigure = std::function<void(int row, int column, int cx, int cy)>;

void Dot(int cx, int cy) {
  Circle(cx, cy, 2);
  SetFillStyle(1, kWhite);
  FloodFill(cx, cy, kWhite);
}

// Puzzle 1: one, two, three blocks along each row.
void Counting(int, int column, int cx, int cy) {
  SetFillStyle(1, kWhite);
  for (int i = 0; i <= column; ++i) {
    const int left = cx - 2 * column + 4 * i - 1;
    Bar(left, cy - 1, left + 1, cy + 1);
  }
}

// Puzzle 2: a stroke turning by 45 degrees from cell to cell.
void Turning(int row, int column, int cx, int cy) {
  constexpr std::array<std::array<int, 2>, 4> kEnds = {{{4, 0}, {3, -3}, {0, -3}, {-3, -3}}};
  const auto& end = kEnds[static_cast<size_t>((row + column) % 4)];
  Line(cx - end[0], cy - end[1], cx + end[0], cy + end[1]);
}

// Puzzle 3: filled and open circles in a checker.
void Checker(int row, int column, int cx, int cy) {
  if ((row + column) % 2 == 0) {
    Dot(cx, cy);
  } else {
    Circle(cx, cy, 3);
  }
}

// Puzzle 4: one shape to a row: circle, square, triangle.
void ShapeRows(int row, int, int cx, int cy) {
  if (row == 0) {
    Circle(cx, cy, 3);
  } else if (row == 1) {
    Rectangle(cx - 3, cy - 2, cx + 3, cy + 2);
  } else {
    Line(cx - 3, cy + 2, cx + 3, cy + 2);
    Line(cx + 3, cy + 2, cx, cy - 3);
    Line(cx, cy - 3, cx - 3, cy + 2);
  }
}

// Puzzle 5: squares growing along each column.
void Growing(int row, int, int cx, int cy) {
  const int half = row + 1;
  Rectangle(cx - half - 1, cy - half, cx + half + 1, cy + half);
}

// Puzzle 6: a cross on the diagonal, bars elsewhere.
void Diagonal(int row, int column, int cx, int cy) {
  if (row == column) {
    Line(cx - 3, cy - 2, cx + 3, cy + 2);
    Line(cx - 3, cy + 2, cx + 3, cy - 2);
  } else {
    Line(cx - 3, cy, cx + 3, cy);
  }
}

const std::array<void (*)(int, int, int, int), kGrids> kPuzzles = {
    Counting, Turning, Checker, ShapeRows, Growing, Diagonal,
};

// One grid at absolute (x, y): the outline, the cell lines, eight figures
// and a question mark in the last cell.
void DrawGrid(int x, int y, void (*figure)(int, int, int, int)) {
  SetViewPort(x, y, x + kGridWidth_px - 1, y + kGridHeight_px - 1, true);
  SetColor(kWhite);
  SetLineStyle(kSolidLn, 0, kNormWidth);
  Rectangle(0, 0, kGridWidth_px - 1, kGridHeight_px - 1);
  for (int i = 1; i < 3; ++i) {
    Line(i * kCellWidth_px, 0, i * kCellWidth_px, kGridHeight_px - 1);
    Line(0, i * kCellHeight_px, kGridWidth_px - 1, i * kCellHeight_px);
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const int cx = column * kCellWidth_px + kCellWidth_px / 2;
      const int cy = row * kCellHeight_px + kCellHeight_px / 2;
      if (row == 2 && column == 2) {
        SetTextStyle(kDefaultFont, 0, 1);
        OutTextXY(cx - 3, cy - 4, "?");
      } else {
        figure(row, column, cx, cy);
      }
    }
  }
}

}  // namespace

void DrawStrip(int x, int y) {
  for (int i = 0; i < kGrids; ++i) {
    DrawGrid(x + kLeft_px + i * (kGridWidth_px + kGap_px), y + kTop_px,
             kPuzzles[static_cast<size_t>(i)]);
  }
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

}  // namespace iq::strip
