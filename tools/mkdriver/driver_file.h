// The byte layout of IQVGA.DRV (docs/file-formats.md): magic, palette, then
// the 8 x 8 glyphs of the codes 0..255.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cell_rasteriser.h"
#include "palette_table.h"

namespace iq::mkdriver {

inline constexpr std::array<uint8_t, 8> kDriverMagic = {0x49, 0x51, 0x44, 0x52,
                                                        0x56, 0x1A, 0x01, 0x00};
inline constexpr size_t kDriverFileSize = 8 + 16 * 3 + 256 * 8;

std::vector<uint8_t> EncodeDriverFile(const std::array<Rgb, 16>& palette,
                                      const std::array<Cell8x8, 256>& glyphs);

}  // namespace iq::mkdriver
