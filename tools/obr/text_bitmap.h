// Pictures stored as text (OBR1.OBR, OBR2.OBR): one character per pixel
// position, a fixed number to a row, no line breaks; one character sets a
// pixel. Also the image steps that make one from a photograph: grey levels,
// crop, area resampling, levels, one-bit threshold or error diffusion.
// Everything is integer arithmetic, so the same input gives the same bytes
// on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iq::obr {

// Grey levels 0 (black) .. 255 (white), row-major.
struct GreyImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> grey;

  uint8_t At(int x, int y) const { return grey[static_cast<size_t>(y * width_px + x)]; }
};

// One bit a pixel, row-major: true sets the pixel.
struct BitImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<bool> bits;

  bool At(int x, int y) const { return bits[static_cast<size_t>(y * width_px + x)]; }
};

struct Rect {
  int x = 0;
  int y = 0;
  int width_px = 0;
  int height_px = 0;
};

// RGBA (4 bytes a pixel) to grey: luma 0.299 R + 0.587 G + 0.114 B, over
// black where transparent.
GreyImage ToGrey(int width_px, int height_px, const std::vector<uint8_t>& rgba);

// The part of `image` inside `rect`; nothing when it does not fit.
std::optional<GreyImage> Crop(const GreyImage& image, const Rect& rect);

// Area-weighted resampling to width_px x height_px (each output pixel the
// exact mean of the source area it covers).
GreyImage Resample(const GreyImage& image, int width_px, int height_px);

// Linear stretch of [low, high] to [0, 255], then gamma (1 keeps the mid
// tones; above 1 brightens them).
GreyImage Levels(const GreyImage& image, int low, int high, double gamma);

// Unsharp masking: each pixel moved away from the mean of its 3 x 3
// neighbourhood by `percent` % of the difference (edges repeat outward).
GreyImage Sharpen(const GreyImage& image, int percent);

BitImage Threshold(const GreyImage& image, int threshold);

// Floyd-Steinberg error diffusion in serpentine order.
BitImage Dither(const GreyImage& image);

BitImage Invert(const BitImage& image);

// The text form: `on` for set pixels, `off` for the others, row after row.
std::string Encode(const BitImage& image, char on, char off);

// Reads the text form as the program draws it: rows of `row_width`
// characters while a row can begin (the file not at its end and its next
// byte not 26); a row cut short by the end sets nothing in its missing
// positions; only `on` sets a pixel.
BitImage Decode(std::string_view text, int row_width, char on);

// White on black RGB, for preview PNGs.
std::vector<uint8_t> ToRgb(const BitImage& image);

}  // namespace iq::obr
