// X window dumps (the XWD files `xwd` writes) read as RGBA images, for the
// desktop test that photographs the real window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/png_io.h"

namespace iq {

// Reads a version-7 dump in Z format with 24 or 32 bits a pixel (true
// colour, any byte order, channels given by the masks). Nothing for any
// other or malformed dump.
std::optional<Image> ReadXwd(std::span<const uint8_t> bytes);

}  // namespace iq
