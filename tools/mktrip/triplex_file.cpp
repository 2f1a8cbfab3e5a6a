#include "triplex_file.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace iq::mktrip {

namespace {

constexpr size_t kHeaderBytes = 16;
constexpr size_t kEntryBytes = 4;

enum class StrokeOp : uint8_t { kEnd = 0, kMoveTo = 1, kDrawTo = 2 };

uint8_t SignedByte(int value, const std::string& what) {
  if (value < std::numeric_limits<int8_t>::min() || value > std::numeric_limits<int8_t>::max()) {
    throw std::runtime_error(what + " " + std::to_string(value) + " does not fit a signed byte");
  }
  return static_cast<uint8_t>(static_cast<int8_t>(value));
}

uint8_t UnsignedByte(int value, const std::string& what) {
  if (value < 0 || value > std::numeric_limits<uint8_t>::max()) {
    throw std::runtime_error(what + " " + std::to_string(value) + " does not fit a byte");
  }
  return static_cast<uint8_t>(value);
}

std::string GlyphName(int code) { return "character " + std::to_string(code); }

void AppendStrokes(const JhfGlyph& glyph, int code, const TriplexMetrics& metrics,
                   std::vector<uint8_t>& area) {
  for (const auto& stroke : glyph.strokes) {
    StrokeOp op = StrokeOp::kMoveTo;
    for (const JhfPoint& point : stroke) {
      if (point.y < metrics.top || point.y > metrics.bottom) {
        throw std::runtime_error(GlyphName(code) + " leaves the cell at y " +
                                 std::to_string(point.y));
      }
      area.push_back(static_cast<uint8_t>(op));
      area.push_back(SignedByte(point.x, GlyphName(code) + " x"));
      area.push_back(SignedByte(point.y, GlyphName(code) + " y"));
      op = StrokeOp::kDrawTo;
    }
  }
  area.insert(area.end(), {static_cast<uint8_t>(StrokeOp::kEnd), 0, 0});
}

std::vector<uint8_t> Header(const TriplexMetrics& metrics) {
  std::vector<uint8_t> header(kTriplexMagic.begin(), kTriplexMagic.end());
  header.insert(
      header.end(),
      {UnsignedByte(metrics.first_code, "first code"),
       UnsignedByte(metrics.count, "character count"),
       UnsignedByte(metrics.scale_num, "scale numerator"),
       UnsignedByte(metrics.scale_den, "scale denominator"), SignedByte(metrics.top, "cell top"),
       SignedByte(metrics.baseline, "baseline"), SignedByte(metrics.bottom, "cell bottom"), 0});
  return header;
}

}  // namespace

bool RepairExtents(JhfGlyph& glyph) {
  if (glyph.right > glyph.left || glyph.strokes.empty()) return false;
  int min_x = std::numeric_limits<int>::max();
  int max_x = std::numeric_limits<int>::min();
  for (const auto& stroke : glyph.strokes) {
    for (const JhfPoint& point : stroke) {
      min_x = std::min(min_x, point.x);
      max_x = std::max(max_x, point.x);
    }
  }
  if (min_x < glyph.left) return false;  // no left bearing to mirror
  glyph.right = max_x + (min_x - glyph.left);
  return true;
}

std::vector<uint8_t> EncodeTriplexFile(const std::vector<JhfGlyph>& glyphs,
                                       const TriplexMetrics& metrics) {
  if (metrics.count < 1 || glyphs.size() < static_cast<size_t>(metrics.count)) {
    throw std::runtime_error("the font has " + std::to_string(glyphs.size()) + " glyphs, " +
                             std::to_string(metrics.count) + " are needed");
  }
  if (metrics.scale_num < 1 || metrics.scale_den < 1 || metrics.top >= metrics.bottom) {
    throw std::runtime_error("invalid font metrics");
  }
  std::vector<uint8_t> entries;
  std::vector<uint8_t> area;
  for (int i = 0; i < metrics.count; ++i) {
    const JhfGlyph& glyph = glyphs[static_cast<size_t>(i)];
    const int code = metrics.first_code + i;
    if (area.size() > std::numeric_limits<uint16_t>::max()) {
      throw std::runtime_error("the strokes do not fit the 16-bit offsets");
    }
    const auto offset = static_cast<uint16_t>(area.size());
    entries.insert(entries.end(),
                   {static_cast<uint8_t>(offset & 0xFF), static_cast<uint8_t>(offset >> 8),
                    UnsignedByte(glyph.right - glyph.left, GlyphName(code) + " advance"),
                    SignedByte(glyph.left, GlyphName(code) + " left bearing")});
    AppendStrokes(glyph, code, metrics, area);
  }
  std::vector<uint8_t> bytes = Header(metrics);
  bytes.reserve(kHeaderBytes + kEntryBytes * entries.size() + area.size());
  bytes.insert(bytes.end(), entries.begin(), entries.end());
  bytes.insert(bytes.end(), area.begin(), area.end());
  return bytes;
}

}  // namespace iq::mktrip
