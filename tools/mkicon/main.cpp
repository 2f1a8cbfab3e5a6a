// mkicon: draws the icon with the program's graphics kernel on the headless
// host: a 3 x 3 matrix of small figures with a question mark in its last
// cell, as the test's matrix questions look, written as a PNG of 64 x 64
// pixels, or enlarged by a whole factor (each pixel a square block).
//
//   mkicon --data DIR [--scale N] -o iqtest.png
//
// DIR holds the kernel's driver file IQVGA.DRV (the repository's data/).
// Exit code 0 on success, 1 when graphics cannot start, 2 on a usage or file
// error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_output_args.h"
#include "common/offscreen.h"
#include "common/png_io.h"
#include "platform/graphics.h"
#include "platform/hosts/headless_session.h"
#include "platform/machine.h"

namespace {

constexpr const char* kUsage = "usage: mkicon --data DIR [--scale N] -o iqtest.png\n";
constexpr int kMaxScale = 16;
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

std::vector<uint8_t> IconRgb(int scale) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kSize_px * scale; ++y) {
    for (int x = 0; x < kSize_px * scale; ++x) {
      const iq::Rgb c = iq::DisplayColor(static_cast<uint8_t>(iq::GetPixel(x / scale, y / scale)));
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

// Takes "--scale N" out of the arguments; 0 when N is not 1..kMaxScale.
int TakeScale(std::vector<char*>& args) {
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (std::string_view(args[i]) != "--scale") continue;
    const std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int scale = digits ? std::stoi(value) : 0;
    return scale >= 1 && scale <= kMaxScale ? scale : 0;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  const int scale = TakeScale(arguments);
  const auto args =
      iq::ParseInputAndOutput(static_cast<int>(arguments.size()), arguments.data(), "--data");
  if (!args || scale == 0) return std::cerr << kUsage, 2;
  const std::string& out = args->output;

  const iq::HeadlessSession session;
  if (!iq::StartOffscreenGraphics(args->input, "mkicon")) return 1;
  DrawIcon();
  const bool written = iq::WritePng(out, kSize_px * scale, kSize_px * scale, IconRgb(scale));
  if (!written) return std::cerr << "mkicon: cannot write " << out << "\n", 2;
  return 0;
}
