// The graphics kernel: the period operations by their period names, drawing
// into an indexed framebuffer owned by the platform (see machine.h).
//
// Coordinates are pixels relative to the current viewport unless a function
// says otherwise; every operation clips to the viewport. Every drawing
// operation called while graphics is not active ends the program with
// "BGI Error: Graphics not initialized (use InitGraph)" and exit code 1.
// Every operation charges virtual time for the work it does (costs.h):
// settings calls the call overhead, drawing calls their pixels. Pixels are
// counted where they land on the screen, whether or not the viewport clips
// them, so drawing into a small viewport takes as long as drawing unclipped
// and no argument can charge more than the screen holds.
#pragma once

#include <cstdint>
#include <string>

#include "formats/pixel_shape.h"

namespace iq {

// Driver numbers reported by DetectGraph.
enum GraphDriver : int16_t {
  kDetect = 0,  // also "no adapter found"
  kCga = 1,
  kMcga = 2,
  kEga = 3,
  kEga64 = 4,
  kEgaMono = 5,
  kIbm8514 = 6,
  kHercMono = 7,
  kAtt400 = 8,
  kVga = 9,
  kPc3270 = 10,
};

// Result codes of GraphResult.
enum GraphError : int16_t {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrInvalidMode = -10,
  kGrFontNotFound = -8,
  kGrError = -11,
};

// The sixteen colour numbers. SetColor, SetBkColor, SetFillStyle and
// PutPixel take them; FloodFill's border also takes kWhiteBorder.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};
// A border of 255 stops a fill at white, as only its low four bits count.
inline constexpr int kWhiteBorder = 255;

// The twelve fill patterns of SetFillStyle (their tiles: fill_patterns.h).
enum FillPattern : int {
  kEmptyFill = 0,  // the background colour
  kSolidFill = 1,
  kLineFill = 2,
  kLtSlashFill = 3,
  kSlashFill = 4,
  kBkSlashFill = 5,
  kLtBkSlashFill = 6,
  kHatchFill = 7,
  kXHatchFill = 8,
  kInterleaveFill = 9,
  kWideDotFill = 10,
  kCloseDotFill = 11,
};

// kUserBitLn draws SetLineStyle's pattern; the others have their own.
enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum LineThickness : int { kNormWidth = 1, kThickWidth = 3 };
// The pattern argument that the program passes with the styles that do not
// read it.
inline constexpr uint16_t kUnusedPattern = 1;
enum Font : int { kDefaultFont = 0, kTriplexFont = 1 };

// File names the kernel loads from the current directory.
inline constexpr const char* kDriverFileName = "IQVGA.DRV";
inline constexpr const char* kTriplexFileName = "TRIP.CHR";

// Asks the host which adapter is present; sets the driver and its highest mode.
void DetectGraph(int16_t& driver, int16_t& mode);
// Enters the mode: loads the driver file from `path` (empty: current
// directory), clears the screen and resets every setting to its default
// (whole-screen viewport with clipping, colour 15, background 0, solid thin
// line, solid fill in 15, font 0 size 1, text anchored top-left). Also valid
// while graphics is active. On failure graphics stays inactive and
// GraphResult tells why; `driver` is set to the error code as the period did.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& path);
int16_t GraphResult();
void CloseGraph();
int GetMaxX();
int GetMaxY();

// A rectangle partly or wholly off the screen is kept (coordinates still
// count from its corner) and clipped to the screen; an inverted one is
// refused (GraphResult kGrError) and the viewport in force stays.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();
// Colours are kept as indices 0..15 (the low four bits) in every mode.
void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
// Styles above: thickness other than 1 or 3 is refused and the style in force stays.
void SetLineStyle(int style, uint16_t pattern, int thickness);
// A pattern outside FillPattern is refused and the fill in force stays.
void SetFillStyle(int pattern, int color);
// Font 0 (8 x 8 bitmap, size 0 draws like 1) or 1 (stroked triplex from
// TRIP.CHR, size 0 = the natural size 4); sizes are limited to 10. TRIP.CHR
// comes from InitGraph's directory at the first use and stays loaded until
// the next InitGraph. A font that cannot be loaded falls back to font 0
// size 1 with GraphResult kGrFontNotFound. Only direction 0 draws.
void SetTextStyle(int font, int direction, int size);

void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, int color);
// Corrected for the shape of a pixel: x radius r, y radius CircleYRadius(r)
// (formats/pixel_shape.h).
void Circle(int x, int y, int radius);
// Elliptical arc from start to end angle (degrees, counter-clockwise from
// three o'clock); no correction for the shape of a pixel. Angles are normalised, an end below
// the start wraps through 0, a span of 360 or more is the full ellipse. The
// arc keeps the outline pixels whose parametric angle lies in the range.
// Negative radii draw nothing.
void Ellipse(int x, int y, int start_deg, int end_deg, int x_radius, int y_radius);
void Bar(int x1, int y1, int x2, int y2);
// Front face filled and outlined; top (when `top`) and right faces outlined,
// shifted `depth` right and depth * 3 / 4 up.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
// Border 255 acts as 15. Fills the area around the seed up to border pixels.
void FloodFill(int x, int y, int border);
// `text` is a byte string (Kamenicky code page).
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Bytes a saved copy of the rectangle needs, as the period 16-bit count
// (0xFFFF when it would not fit, or for an inverted rectangle). GetImage
// writes at most ImageSize bytes (nothing when that is 0xFFFF); pixels off
// the screen are saved as 0. PutImage is clipped to the viewport.
uint16_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
// Mode 0 copies; 1 xor, 2 or, 3 and, 4 not.
void PutImage(int x, int y, const void* buffer, int mode);

// For tests and tools: the colour index at absolute screen (x, y), or -1
// outside the screen. Charges nothing and works without active graphics.
int GetPixel(int x, int y);

}  // namespace iq
