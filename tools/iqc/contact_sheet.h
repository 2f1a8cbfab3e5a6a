// Contact sheets and single renders of question files for review: each
// question screen as the program draws it, drawn with the program's own
// interpreter on the headless machine.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "mkquestions/question_render.h"

namespace iq::sheet {

using mkq::ScreenImage;

struct SheetEntry {
  std::string number_text;     // the heading's number, from the file name
  std::vector<uint8_t> bytes;  // the question file
};

// The number a question file's name gives (N of "N.iqc"): its stem when that
// is 1 to 8 decimal digits, else "0".
std::string NumberTextOf(const std::filesystem::path& file);

// An RGB picture, 3 bytes a pixel, row-major.
struct Picture {
  int width_px = 0;
  int height_px = 0;
  std::vector<uint8_t> rgb;

  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  std::array<uint8_t, 3> At(int x, int y) const;
};

// The layout of a sheet: tiles of half-size screens, six a row, each with
// its label strip above it.
inline constexpr int kColumns = 6;
inline constexpr int kGap_px = 8;
inline constexpr int kLabelHeight_px = 20;
inline constexpr int kThumbWidth_px = 320;
inline constexpr int kThumbHeight_px = 175;
inline constexpr int kTileWidth_px = kThumbWidth_px + kGap_px;
inline constexpr int kTileHeight_px = kLabelHeight_px + kThumbHeight_px + kGap_px;
inline constexpr std::array<uint8_t, 3> kSheetBackground{48, 48, 48};
inline constexpr std::array<uint8_t, 3> kAnswerMark{255, 40, 40};

// The top-left corner of tile i's thumbnail on the sheet.
struct Point {
  int x = 0;
  int y = 0;
};
Point ThumbnailCorner(int index);

// The rectangle, in screen pixels, that the mark of answer `answer` (1..8)
// surrounds: two pixels outside its answer frame.
struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Box AnswerMarkBox(int answer);

// The sheet of `entries` in order, each screen halved (each sheet pixel the
// mean of a 2 x 2 block), labelled with its number and with the answer that
// the file's first byte names marked by a red frame (none when that byte is
// not 1..8). Needs a RenderSession.
Picture MakeSheet(HeadlessHost& host, const std::vector<SheetEntry>& entries);

}  // namespace iq::sheet
