#include "platform/kernel_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace iq {
namespace {

constexpr size_t kPaletteOffset = 8;
constexpr size_t kGlyphsOffset = kPaletteOffset + 16 * 3;
constexpr size_t kFontHeaderSize = 16;
constexpr size_t kFontEntrySize = 4;
constexpr size_t kStrokeSize = 3;

bool HasMagic(std::span<const uint8_t> bytes, const std::array<uint8_t, 8>& magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

int8_t Signed(uint8_t byte) { return static_cast<int8_t>(byte); }

// Decodes one character's commands from `offset` in the stroke area, up to
// its end command; nothing when they run off the area or hold an unknown op.
std::optional<std::vector<StrokeCommand>> ParseStrokes(std::span<const uint8_t> area,
                                                       size_t offset) {
  std::vector<StrokeCommand> strokes;
  for (size_t at = offset; at + kStrokeSize <= area.size(); at += kStrokeSize) {
    const uint8_t op = area[at];
    if (op == 0) return strokes;
    if (op != 1 && op != 2) return std::nullopt;
    strokes.push_back(
        {static_cast<StrokeCommand::Op>(op), Signed(area[at + 1]), Signed(area[at + 2])});
  }
  return std::nullopt;
}

void PutU16(std::vector<uint8_t>& out, size_t at, size_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

const StrokedGlyph* StrokedFont::Find(uint8_t code) const {
  if (code < first_code) return nullptr;
  const size_t index = static_cast<size_t>(code - first_code);
  return index < glyphs.size() ? &glyphs[index] : nullptr;
}

std::optional<DriverFile> ParseDriverFile(std::span<const uint8_t> bytes) {
  if (bytes.size() != kDriverFileSize_bytes || !HasMagic(bytes, kDriverMagic)) return std::nullopt;
  DriverFile file;
  for (size_t i = 0; i < file.palette.size(); ++i) {
    const size_t at = kPaletteOffset + 3 * i;
    file.palette[i] = Rgb{bytes[at], bytes[at + 1], bytes[at + 2]};
  }
  for (size_t code = 0; code < file.glyphs.size(); ++code) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(kGlyphsOffset + 8 * code), 8,
                file.glyphs[code].begin());
  }
  return file;
}

std::optional<StrokedFont> ParseStrokedFont(std::span<const uint8_t> bytes) {
  if (bytes.size() < kFontHeaderSize || !HasMagic(bytes, kStrokedFontMagic)) return std::nullopt;
  StrokedFont font;
  font.first_code = bytes[8];
  const size_t count = bytes[9];
  font.scale_num = bytes[10];
  font.scale_den = bytes[11];
  font.top = Signed(bytes[12]);
  font.baseline = Signed(bytes[13]);
  font.bottom = Signed(bytes[14]);
  if (font.scale_den == 0 || font.first_code + count > 256) return std::nullopt;
  const size_t area_offset = kFontHeaderSize + kFontEntrySize * count;
  if (bytes.size() < area_offset) return std::nullopt;
  const std::span<const uint8_t> area = bytes.subspan(area_offset);
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kFontHeaderSize + kFontEntrySize * i;
    const size_t offset = bytes[entry] | (static_cast<size_t>(bytes[entry + 1]) << 8);
    std::optional<std::vector<StrokeCommand>> strokes = ParseStrokes(area, offset);
    if (!strokes) return std::nullopt;
    font.glyphs.push_back({bytes[entry + 2], Signed(bytes[entry + 3]), std::move(*strokes)});
  }
  return font;
}

std::vector<uint8_t> EncodeDriverFile(const DriverFile& file) {
  std::vector<uint8_t> out(kDriverMagic.begin(), kDriverMagic.end());
  for (const Rgb& c : file.palette) out.insert(out.end(), {c.r, c.g, c.b});
  for (const Glyph8x8& glyph : file.glyphs) out.insert(out.end(), glyph.begin(), glyph.end());
  return out;
}

std::vector<uint8_t> EncodeStrokedFont(const StrokedFont& font) {
  const size_t count = font.glyphs.size();
  std::vector<uint8_t> out(kFontHeaderSize + kFontEntrySize * count, 0);
  std::copy(kStrokedFontMagic.begin(), kStrokedFontMagic.end(), out.begin());
  out[8] = font.first_code;
  out[9] = static_cast<uint8_t>(count);
  out[10] = font.scale_num;
  out[11] = font.scale_den;
  out[12] = static_cast<uint8_t>(font.top);
  out[13] = static_cast<uint8_t>(font.baseline);
  out[14] = static_cast<uint8_t>(font.bottom);
  std::vector<uint8_t> area;
  for (size_t i = 0; i < count; ++i) {
    const StrokedGlyph& glyph = font.glyphs[i];
    const size_t entry = kFontHeaderSize + kFontEntrySize * i;
    PutU16(out, entry, area.size());
    out[entry + 2] = glyph.advance;
    out[entry + 3] = static_cast<uint8_t>(glyph.left);
    for (const StrokeCommand& s : glyph.strokes) {
      area.insert(area.end(), {static_cast<uint8_t>(s.op), static_cast<uint8_t>(s.x),
                               static_cast<uint8_t>(s.y)});
    }
    area.insert(area.end(), {0, 0, 0});
  }
  out.insert(out.end(), area.begin(), area.end());
  return out;
}

std::string KernelFilePath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  const char last = dir.back();
  return (last == '/' || last == '\\') ? dir + name : dir + '/' + name;
}

std::optional<std::vector<uint8_t>> ReadKernelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::ios_base::failure&) {
    // The stream buffer throws on a failed read (a directory of that name,
    // say): a file that cannot be read, like a missing one.
    return std::nullopt;
  }
}

}  // namespace iq
