#include "driver_file.h"

namespace iq::mkdriver {

std::vector<uint8_t> EncodeDriverFile(const std::array<Rgb, 16>& palette,
                                      const std::array<Cell8x8, 256>& glyphs) {
  std::vector<uint8_t> bytes(kDriverMagic.begin(), kDriverMagic.end());
  bytes.reserve(kDriverFileSize);
  for (const Rgb& colour : palette) {
    bytes.insert(bytes.end(), {colour.r, colour.g, colour.b});
  }
  for (const Cell8x8& cell : glyphs) bytes.insert(bytes.end(), cell.begin(), cell.end());
  return bytes;
}

}  // namespace iq::mkdriver
