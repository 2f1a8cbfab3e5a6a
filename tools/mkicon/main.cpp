// mkicon: draws the desktop icon with the program's graphics kernel on the
// headless host: a 3 x 3 matrix of small figures with a question mark in its
// last cell, as the test's matrix questions look, written as a PNG.
//
//   mkicon --data DIR -o iqtest.png
//
// DIR holds the kernel's driver file IQVGA.DRV (the repository's data/).
// Exit code 0 on success, 1 when graphics cannot start, 2 on a usage or file
// error.
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "common/input_output_args.h"
#include "common/offscreen.h"
#include "common/png_io.h"
#include "platform/graphics.h"
#include "platform/hosts/headless_host.h"
#include "platform/machine.h"

namespace {

constexpr const char* kUsage = "usage: mkicon --data DIR -o iqtest.png\n";
constexpr int kSize_px = 64;  // the icon, square pixels
constexpr int kCell_px = 18;  // one cell of the matrix, its frame included
constexpr int kGap_px = 2;
constexpr int kOrigin_px = 3;  // the matrix's top-left corner

constexpr int kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kWhite = 15, kYellow = 14;

// A figure in a cell: a circle, a square or a triangle, in a colour.
enum class Figure { kCircle, kSquare, kTriangle };
struct CellFigure {
  Figure figure;
  int color;
};
// Each row cycles the figures, each column keeps a colour.
constexpr std::array<CellFigure, 8> kFigures = {{
    {Figure::kCircle, kYellow},
    {Figure::kSquare, kGreen},
    {Figure::kTriangle, kRed},
    {Figure::kSquare, kYellow},
    {Figure::kTriangle, kGreen},
    {Figure::kCircle, kRed},
    {Figure::kTriangle, kYellow},
    {Figure::kCircle, kGreen},
}};

void DrawFigure(const CellFigure& cell, int x, int y) {
  const int cx = x + kCell_px / 2, cy = y + kCell_px / 2;
  iq::SetColor(cell.color);
  iq::SetFillStyle(1, cell.color);
  switch (cell.figure) {
    case Figure::kCircle:
      iq::Circle(cx, cy, 5);
      iq::FloodFill(cx, cy, cell.color);
      break;
    case Figure::kSquare:
      iq::Bar(cx - 4, cy - 4, cx + 4, cy + 4);
      break;
    case Figure::kTriangle:
      iq::Line(cx, cy - 5, cx - 5, cy + 4);
      iq::Line(cx - 5, cy + 4, cx + 5, cy + 4);
      iq::Line(cx + 5, cy + 4, cx, cy - 5);
      iq::FloodFill(cx, cy + 1, cell.color);
      break;
  }
}

void DrawIcon() {
  iq::SetFillStyle(1, kBlue);
  iq::Bar(0, 0, kSize_px - 1, kSize_px - 1);
  iq::SetColor(kWhite);
  iq::Rectangle(0, 0, kSize_px - 1, kSize_px - 1);
  for (int i = 0; i < 9; ++i) {
    const int x = kOrigin_px + (i % 3) * (kCell_px + kGap_px);
    const int y = kOrigin_px + (i / 3) * (kCell_px + kGap_px);
    iq::SetFillStyle(1, 0);
    iq::Bar(x, y, x + kCell_px - 1, y + kCell_px - 1);
    iq::SetColor(i == 8 ? kCyan : kWhite);
    iq::Rectangle(x, y, x + kCell_px - 1, y + kCell_px - 1);
    if (i < 8) {
      DrawFigure(kFigures[static_cast<std::size_t>(i)], x, y);
    } else {
      iq::SetColor(kCyan);
      iq::SetTextStyle(0, 0, 1);
      iq::OutTextXY(x + 5, y + 5, "?");
    }
  }
}

std::vector<uint8_t> IconRgb() {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kSize_px; ++y) {
    for (int x = 0; x < kSize_px; ++x) {
      const iq::Rgb c = iq::DisplayColor(static_cast<uint8_t>(iq::GetPixel(x, y)));
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  const auto args = iq::ParseInputAndOutput(argc, argv, "--data");
  if (!args) return std::cerr << kUsage, 2;
  const std::string& out = args->output;

  iq::HeadlessHost host;
  if (!iq::StartOffscreenGraphics(host, args->input, "mkicon")) return 1;
  DrawIcon();
  const bool written = iq::WritePng(out, kSize_px, kSize_px, IconRgb());
  iq::UseHost(nullptr);
  if (!written) return std::cerr << "mkicon: cannot write " << out << "\n", 2;
  return 0;
}
