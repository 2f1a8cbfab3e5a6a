// PNG files for the tools and iqtest-replay: 8-bit RGB out, 8-bit RGBA in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace iq {

struct Image {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> rgba;  // row-major, 4 bytes a pixel, top row first

  // The pixel at (x, y) as 0xRRGGBBAA.
  uint32_t At(int x, int y) const;
};

// Writes `rgb` (row-major, 3 bytes a pixel, width_px * height_px pixels) as
// an 8-bit RGB PNG. False when the size does not match or the file cannot be
// written.
bool WritePng(const std::filesystem::path& path, int width_px, int height_px,
              std::span<const uint8_t> rgb);

// Reads any PNG (palette, grey, 16-bit, with or without alpha) as 8-bit RGBA.
// Nothing when the file is missing or not a valid PNG.
std::optional<Image> ReadPng(const std::filesystem::path& path);

// Writes the current screen (Screen() through DisplayColor) at the mode's
// size as an RGB PNG. The mouse pointer is not part of the framebuffer, so
// it never shows.
bool WriteScreenPng(const std::filesystem::path& path);

}  // namespace iq
