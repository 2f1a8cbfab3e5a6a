// The screenshot: the framebuffer as the display shows it.
#include <cstddef>
#include <vector>

#include "common/png_io.h"
#include "platform/machine.h"

namespace iq {

bool WriteScreenPng(const std::filesystem::path& path) {
  const Framebuffer& screen = Screen();
  std::vector<uint8_t> rgb;
  rgb.reserve(screen.pixels.size() * 3);
  for (const uint8_t index : screen.pixels) {
    const Rgb color = DisplayColor(index);
    rgb.insert(rgb.end(), {color.r, color.g, color.b});
  }
  return WritePng(path, screen.width_px, screen.height_px, rgb);
}

}  // namespace iq
