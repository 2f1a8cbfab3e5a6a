#include "cell_rasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <stdexcept>

namespace iq::mkdriver {

namespace {

constexpr int kCellPx = 8;
constexpr long kOnePx26Dot6 = 64;  // FreeType positions are 26.6 fixed point

std::string CodePointName(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

bool OnPixelGrid(const FT_Outline& outline) {
  for (int i = 0; i < outline.n_points; ++i) {
    if (outline.points[i].x % kOnePx26Dot6 != 0 || outline.points[i].y % kOnePx26Dot6 != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

struct CellRasteriser::Impl {
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;
  int ascender_px = 0;  // rows of the cell above the baseline
};

CellRasteriser::CellRasteriser(const std::string& font_path) : impl_(std::make_unique<Impl>()) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
  impl_->library.reset(library);

  FT_Face face = nullptr;
  if (FT_New_Face(library, font_path.c_str(), 0, &face) != 0) {
    throw std::runtime_error("cannot open font " + font_path);
  }
  impl_->face.reset(face);
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, kCellPx) != 0) {
    throw std::runtime_error(font_path + " cannot be set to " + std::to_string(kCellPx) +
                             " pixels");
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  const long cell_height = metrics.ascender - metrics.descender;
  if (metrics.ascender % kOnePx26Dot6 != 0 || cell_height != kCellPx * kOnePx26Dot6) {
    throw std::runtime_error(font_path + " is not an 8-pixel-high pixel font");
  }
  impl_->ascender_px = static_cast<int>(metrics.ascender / kOnePx26Dot6);
}

CellRasteriser::~CellRasteriser() = default;

Cell8x8 CellRasteriser::Render(char32_t character) const {
  FT_Face face = impl_->face.get();
  const std::string name = CodePointName(character);
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (index == 0) throw std::runtime_error("the font has no glyph for " + name);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    throw std::runtime_error("cannot load the outline of " + name);
  }
  if (!OnPixelGrid(face->glyph->outline) || face->glyph->advance.x != kCellPx * kOnePx26Dot6) {
    throw std::runtime_error("the outline of " + name + " is not on the 8 x 8 pixel grid");
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    throw std::runtime_error("cannot render " + name);
  }

  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int left = face->glyph->bitmap_left;
  const int top_row = impl_->ascender_px - face->glyph->bitmap_top;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  Cell8x8 cell{};
  if (width == 0 || rows == 0) return cell;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || left < 0 || left + width > kCellPx ||
      top_row < 0 || top_row + rows > kCellPx) {
    throw std::runtime_error(name + " does not fit the 8 x 8 cell");
  }
  for (int row = 0; row < rows; ++row) {
    const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
    for (int column = 0; column < width; ++column) {
      if ((line[column / 8] >> (7 - column % 8)) & 1) {
        cell[top_row + row] |= static_cast<uint8_t>(0x80u >> (left + column));
      }
    }
  }
  return cell;
}

}  // namespace iq::mkdriver
