#include "iqc/contact_sheet.h"

#include <algorithm>

#include "state/program_state.h"

namespace iq::sheet {
namespace {

constexpr int kLabelTextSize = 2;
constexpr int kLabelTextHeight_px = 8 * kLabelTextSize;
constexpr int kMarkThickness_px = 2;

void Fill(Picture& picture, const std::array<uint8_t, 3>& c) {
  for (size_t i = 0; i < picture.rgb.size(); i += 3) {
    picture.rgb[i] = c[0], picture.rgb[i + 1] = c[1], picture.rgb[i + 2] = c[2];
  }
}

// The screen at half size, each pixel the mean of a 2 x 2 block.
void PasteHalved(Picture& sheet, const ScreenImage& screen, Point at) {
  const int width = screen.indices.width_px;
  for (int y = 0; y < kThumbHeight_px; ++y) {
    for (int x = 0; x < kThumbWidth_px; ++x) {
      std::array<int, 3> sum{};
      for (const int dy : {0, 1}) {
        for (const int dx : {0, 1}) {
          const size_t i = static_cast<size_t>(((2 * y + dy) * width + 2 * x + dx) * 3);
          for (size_t k = 0; k < 3; ++k) sum[k] += screen.rgb[i + k];
        }
      }
      sheet.Set(at.x + x, at.y + y, static_cast<uint8_t>(sum[0] / 4),
                static_cast<uint8_t>(sum[1] / 4), static_cast<uint8_t>(sum[2] / 4));
    }
  }
}

// The label's lit pixels, white on the sheet's background.
void PasteLabel(Picture& sheet, const ScreenImage& label, Point at) {
  const int width = std::min(label.indices.width_px, kThumbWidth_px);
  for (int y = 0; y < kLabelTextHeight_px; ++y) {
    for (int x = 0; x < width; ++x) {
      if (label.indices.At(x, y) != 0) sheet.Set(at.x + x, at.y + y, 255, 255, 255);
    }
  }
}

void MarkAnswer(Picture& sheet, int answer, Point thumb) {
  const Box box = AnswerMarkBox(answer);
  for (int y = box.y1 / 2; y <= box.y2 / 2; ++y) {
    for (int x = box.x1 / 2; x <= box.x2 / 2; ++x) {
      const bool edge = x - box.x1 / 2 < kMarkThickness_px || box.x2 / 2 - x < kMarkThickness_px ||
                        y - box.y1 / 2 < kMarkThickness_px || box.y2 / 2 - y < kMarkThickness_px;
      if (edge) sheet.Set(thumb.x + x, thumb.y + y, kAnswerMark[0], kAnswerMark[1], kAnswerMark[2]);
    }
  }
}

}  // namespace

std::string NumberTextOf(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  const bool digits =
      !stem.empty() && stem.size() <= 8 &&
      std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? stem : "0";
}

void Picture::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= width_px || y >= height_px) return;
  const size_t i = static_cast<size_t>((y * width_px + x) * 3);
  rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
}

std::array<uint8_t, 3> Picture::At(int x, int y) const {
  const size_t i = static_cast<size_t>((y * width_px + x) * 3);
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Point ThumbnailCorner(int index) {
  return {kGap_px + (index % kColumns) * kTileWidth_px,
          kGap_px + (index / kColumns) * kTileHeight_px + kLabelHeight_px};
}

Box AnswerMarkBox(int answer) {
  const int column = (answer - 1) % 2;
  const int row = (answer - 1) / 2;
  const int x1 = 392 + 123 * column;
  const int y1 = 7 + 83 * row;
  return {x1 - 2, y1 - 2, x1 + 117 + 2, y1 + 75 + 2};
}

Picture MakeSheet(HeadlessHost& host, const std::vector<SheetEntry>& entries) {
  const int count = static_cast<int>(entries.size());
  const int rows = std::max(1, (count + kColumns - 1) / kColumns);
  Picture sheet;
  sheet.width_px = kGap_px + std::min(std::max(count, 1), kColumns) * kTileWidth_px;
  sheet.height_px = kGap_px + rows * kTileHeight_px;
  sheet.rgb.assign(static_cast<size_t>(sheet.width_px * sheet.height_px * 3), 0);
  Fill(sheet, kSheetBackground);
  for (int i = 0; i < count; ++i) {
    const SheetEntry& entry = entries[static_cast<size_t>(i)];
    const Point thumb = ThumbnailCorner(i);
    const ScreenImage screen = iq::mkq::DrawQuestionScreen(host, entry.bytes, entry.number_text,
                                                           iq::mkq::Rendition::kColor);
    const int answer = state.correctAnswer;
    PasteHalved(sheet, screen, thumb);
    if (answer >= 1 && answer <= 8) MarkAnswer(sheet, answer, thumb);
    PasteLabel(sheet, iq::mkq::DrawText(host, entry.number_text, kLabelTextSize),
               {thumb.x, thumb.y - kLabelHeight_px});
  }
  return sheet;
}

}  // namespace iq::sheet
