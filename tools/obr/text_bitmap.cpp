#include "obr/text_bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace iq::obr {
namespace {

constexpr uint8_t kEndOfFileMark = 26;
constexpr int kWhite = 255;

size_t Index(int x, int y, int width_px) { return static_cast<size_t>(y * width_px + x); }

uint8_t Clamp8(int64_t value) {
  return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, kWhite));
}

// Integer division rounding half up, for non-negative operands.
int64_t RoundedDivide(int64_t numerator, int64_t denominator) {
  return (2 * numerator + denominator) / (2 * denominator);
}

// Overlap of [a0, a1) and [b0, b1).
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

GreyImage ToGrey(int width_px, int height_px, const std::vector<uint8_t>& rgba) {
  GreyImage image{width_px, height_px,
                  std::vector<uint8_t>(static_cast<size_t>(width_px) * height_px)};
  for (size_t i = 0; i < image.grey.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    const int64_t luma = 299 * int64_t{p[0]} + 587 * int64_t{p[1]} + 114 * int64_t{p[2]};
    image.grey[i] = Clamp8(RoundedDivide(luma * p[3], 1000 * int64_t{kWhite}));
  }
  return image;
}

std::optional<GreyImage> Crop(const GreyImage& image, const Rect& rect) {
  if (rect.x < 0 || rect.y < 0 || rect.width_px <= 0 || rect.height_px <= 0 ||
      rect.x + rect.width_px > image.width_px || rect.y + rect.height_px > image.height_px) {
    return std::nullopt;
  }
  GreyImage crop{rect.width_px, rect.height_px, {}};
  crop.grey.reserve(static_cast<size_t>(rect.width_px) * rect.height_px);
  for (int y = 0; y < rect.height_px; ++y) {
    for (int x = 0; x < rect.width_px; ++x) crop.grey.push_back(image.At(rect.x + x, rect.y + y));
  }
  return crop;
}

GreyImage Resample(const GreyImage& image, int width_px, int height_px) {
  // In units where a source pixel is width_px wide and an output pixel
  // image.width_px wide, both grids have integer edges (the same for y).
  const int64_t sw = image.width_px;
  const int64_t sh = image.height_px;
  GreyImage out{width_px, height_px,
                std::vector<uint8_t>(static_cast<size_t>(width_px) * height_px)};
  for (int oy = 0; oy < height_px; ++oy) {
    const int64_t y0 = oy * sh;
    const int64_t y1 = y0 + sh;
    for (int ox = 0; ox < width_px; ++ox) {
      const int64_t x0 = ox * sw;
      const int64_t x1 = x0 + sw;
      int64_t sum = 0;
      for (int64_t sy = y0 / height_px; sy * height_px < y1; ++sy) {
        const int64_t wy = Overlap(y0, y1, sy * height_px, (sy + 1) * height_px);
        for (int64_t sx = x0 / width_px; sx * width_px < x1; ++sx) {
          const int64_t wx = Overlap(x0, x1, sx * width_px, (sx + 1) * width_px);
          sum += wx * wy * image.At(static_cast<int>(sx), static_cast<int>(sy));
        }
      }
      out.grey[Index(ox, oy, width_px)] = Clamp8(RoundedDivide(sum, sw * sh));
    }
  }
  return out;
}

GreyImage Levels(const GreyImage& image, int low, int high, double gamma) {
  std::array<uint8_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double t = std::clamp((v - low) / double(std::max(1, high - low)), 0.0, 1.0);
    table[static_cast<size_t>(v)] = Clamp8(std::lround(kWhite * std::pow(t, 1 / gamma)));
  }
  GreyImage out = image;
  for (uint8_t& v : out.grey) v = table[v];
  return out;
}

GreyImage Sharpen(const GreyImage& image, int percent) {
  const auto at = [&](int x, int y) {
    return int64_t{
        image.At(std::clamp(x, 0, image.width_px - 1), std::clamp(y, 0, image.height_px - 1))};
  };
  GreyImage out = image;
  for (int y = 0; y < image.height_px; ++y) {
    for (int x = 0; x < image.width_px; ++x) {
      int64_t sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) sum += at(x + dx, y + dy);
      }
      // v + p/100 (v - sum/9), in ninehundredths.
      const int64_t scaled = 900 * at(x, y) + percent * (9 * at(x, y) - sum);
      out.grey[Index(x, y, image.width_px)] =
          Clamp8(scaled >= 0 ? RoundedDivide(scaled, 900) : -RoundedDivide(-scaled, 900));
    }
  }
  return out;
}

BitImage Threshold(const GreyImage& image, int threshold) {
  BitImage out{image.width_px, image.height_px, std::vector<bool>(image.grey.size())};
  for (size_t i = 0; i < image.grey.size(); ++i) out.bits[i] = image.grey[i] >= threshold;
  return out;
}

BitImage Dither(const GreyImage& image) {
  const int w = image.width_px;
  const int h = image.height_px;
  // Levels times 16, so the 7/16, 3/16, 5/16, 1/16 shares stay integers.
  std::vector<int64_t> level(image.grey.size());
  for (size_t i = 0; i < level.size(); ++i) level[i] = 16 * int64_t{image.grey[i]};
  BitImage out{w, h, std::vector<bool>(level.size())};
  const auto spread = [&](int x, int y, int64_t share) {
    if (x >= 0 && x < w && y < h) level[Index(x, y, w)] += share;
  };
  for (int y = 0; y < h; ++y) {
    const bool leftward = y % 2 == 1;
    const int step = leftward ? -1 : 1;
    for (int i = 0; i < w; ++i) {
      const int x = leftward ? w - 1 - i : i;
      const int64_t old_level = level[Index(x, y, w)];
      const bool set = old_level >= 16 * 128;
      out.bits[Index(x, y, w)] = set;
      const int64_t error = old_level - (set ? 16 * kWhite : 0);
      // Shares in sixteenths of the error, rounded toward zero; the
      // remainder goes to the next pixel so nothing is lost.
      const int64_t down_back = error * 3 / 16;
      const int64_t down = error * 5 / 16;
      const int64_t down_ahead = error / 16;
      spread(x - step, y + 1, down_back);
      spread(x, y + 1, down);
      spread(x + step, y + 1, down_ahead);
      spread(x + step, y, error - down_back - down - down_ahead);
    }
  }
  return out;
}

BitImage Invert(const BitImage& image) {
  BitImage out = image;
  out.bits.flip();
  return out;
}

std::string Encode(const BitImage& image, char on, char off) {
  std::string text;
  text.reserve(image.bits.size());
  for (const bool bit : image.bits) text += bit ? on : off;
  return text;
}

BitImage Decode(std::string_view text, int row_width, char on) {
  BitImage image{row_width, 0, {}};
  size_t at = 0;
  while (at < text.size() && static_cast<uint8_t>(text[at]) != kEndOfFileMark) {
    for (int c = 0; c < row_width; ++c, ++at)
      image.bits.push_back(at < text.size() && text[at] == on);
    ++image.height_px;
  }
  return image;
}

std::vector<uint8_t> ToRgb(const BitImage& image) {
  std::vector<uint8_t> rgb;
  rgb.reserve(image.bits.size() * 3);
  for (const bool bit : image.bits) {
    const uint8_t v = bit ? kWhite : 0;
    rgb.insert(rgb.end(), {v, v, v});
  }
  return rgb;
}

}  // namespace iq::obr
