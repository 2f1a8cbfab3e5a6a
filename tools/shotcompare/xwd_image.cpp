/*
 * Turns the bytes of a window dump into an RGBA image. ReadXwd decodes the header words, rejects
 * unsupported formats and sizes the file cannot hold, then assembles each pixel in the dump's byte
 * order and splits it by the colour masks. The pixel loop has no bounds checks and relies on those
 * made before it.
 */
#include "shotcompare/xwd_image.h"

#include <array>
#include <bit>
#include <cstddef>

namespace iq {
namespace {

// The header's fields, each a big-endian 32-bit word, in file order.
enum Field : std::size_t {
  kHeaderSize,
  kFileVersion,
  kPixmapFormat,
  kPixmapDepth,
  kPixmapWidth,
  kPixmapHeight,
  kXOffset,
  kByteOrder,
  kBitmapUnit,
  kBitmapBitOrder,
  kBitmapPad,
  kBitsPerPixel,
  kBytesPerLine,
  kVisualClass,
  kRedMask,
  kGreenMask,
  kBlueMask,
  kBitsPerRgb,
  kColormapEntries,
  kColorCount,
  // Set by hand because only the first 20 words are named; the full header is 25 words, or 100
  // bytes.
  kFieldCount = 25,  // window size, position and border follow
};
constexpr uint32_t kVersion = 7;
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kColorEntryBytes = 12;
constexpr uint32_t kMaxSide_px = 1 << 15;

uint32_t BigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The channel a mask selects, as 8 bits.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask would make the shift 32, which is undefined, and the division one by zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  // Scales to the full range: with mask 0xF800 the maximum is 31, so 31 gives 255 and 16 gives
  // 131.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

std::optional<Image> ReadXwd(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFieldCount * 4) return std::nullopt;
  std::array<uint32_t, kFieldCount> header{};
  for (std::size_t i = 0; i < kFieldCount; ++i) header[i] = BigEndian32(bytes, i * 4);
  const uint32_t bits = header[kBitsPerPixel];
  const uint32_t width = header[kPixmapWidth];
  const uint32_t height = header[kPixmapHeight];
  if (header[kFileVersion] != kVersion || header[kPixmapFormat] != kZPixmap) return std::nullopt;
  if ((bits != 24 && bits != 32) || width == 0 || height == 0 || width > kMaxSide_px ||
      height > kMaxSide_px || header[kBytesPerLine] < width * (bits / 8)) {
    return std::nullopt;
  }
  // Summed in 64 bits, since 32-bit header values could wrap and slip past the size check. That
  // check also comes before the resize, so the file's length bounds the allocation.
  const uint64_t pixels_at =
      uint64_t{header[kHeaderSize]} + uint64_t{header[kColorCount]} * kColorEntryBytes;
  const uint64_t end = pixels_at + uint64_t{header[kBytesPerLine]} * height;
  if (header[kHeaderSize] < kFieldCount * 4 || end > bytes.size()) return std::nullopt;

  Image image;
  image.width_px = static_cast<int>(width);
  image.height_px = static_cast<int>(height);
  image.rgba.resize(std::size_t{width} * height * 4);
  const bool most_significant_first = header[kByteOrder] != 0;
  const uint32_t pixel_bytes = bits / 8;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are kBytesPerLine apart, which may exceed the pixels' own bytes when rows are padded.
      const std::size_t at = pixels_at + std::size_t{y} * header[kBytesPerLine] + x * pixel_bytes;
      uint32_t pixel = 0;
      for (uint32_t b = 0; b < pixel_bytes; ++b) {
        const uint32_t byte = bytes[at + b];
        pixel |= most_significant_first ? byte << (8 * (pixel_bytes - 1 - b)) : byte << (8 * b);
      }
      uint8_t* out = &image.rgba[(std::size_t{y} * width + x) * 4];
      out[0] = Channel(pixel, header[kRedMask]);
      out[1] = Channel(pixel, header[kGreenMask]);
      out[2] = Channel(pixel, header[kBlueMask]);
      out[3] = 255;
    }
  }
  return image;
}

}  // namespace iq
