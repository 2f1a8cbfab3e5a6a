// Choosing an answer: a blinking triple frame over the answer cells, moved
// by the arrow keys or the mouse pointer and confirmed with ENTER or the
// left button, while the time of day runs beside the clock label.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "state/program_state.h"

namespace iq {

// Runs the selection from cell 1 until ENTER or a left click. Leaves the
// confirmed cell in AnswerCursor and cursorCell, the pointer hidden, the
// viewport (0, 0, 639, 347), the empty fill in 15 and the colour 15 (10 on a
// colour display when the last drawing was a DrawCursorFrame).
void AnswerSelection();
// Hide the pointer, UpdateClock, the three rectangles of the AnswerCursor's
// cell in the clock colour (draw) or the background colour (erase), show.
void DrawCursorFrame();
void EraseCursorFrame();
// Erases the clock text when the second has changed and draws it anew.
void UpdateClock();
// cursorCell from the AnswerCursor: 2 x row - 1 in column 1, 2 x row in
// column 2; any other column leaves it as it is.
void SetCursorCell();

// --- The selection's tables ---------------------------------------------------

struct FrameRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // y relative to t = 83 x (row - 1)
};

// The three rectangles of the cursor frame of each column, in drawing order.
inline constexpr std::array<std::array<FrameRect, 3>, 2> kCursorFrames = {{
    {{{390, 5, 511, 84}, {391, 6, 510, 83}, {389, 4, 512, 85}}},
    {{{513, 5, 634, 84}, {514, 6, 633, 83}, {512, 4, 635, 85}}},
}};
inline constexpr int kRowPitch_px = 83;

// One test of the pointer: all comparisons strict.
struct PointerArea {
  int16_t cell;
  int16_t column, row;
  int16_t xAbove, xBelow;  // xAbove < x < xBelow
  int16_t yAbove, yBelow;  // yAbove < y < yBelow
  bool needsEightAnswers;  // further condition answerCount > 6
};

// In test order (cell 6 before cell 5).
inline constexpr std::array<PointerArea, 8> kPointerAreas = {{
    {1, 1, 1, 392, 509, 7, 82, false},
    {2, 2, 1, 512, 632, 7, 82, false},
    {3, 1, 2, 392, 509, 90, 165, false},
    {4, 2, 2, 512, 632, 90, 165, false},
    {6, 2, 3, 512, 632, 173, 248, false},
    {5, 1, 3, 392, 509, 173, 248, false},
    {7, 1, 4, 392, 509, 256, 331, true},
    {8, 2, 4, 512, 632, 256, 331, true},
}};

// Whether the test of `area` holds. Each x and y is a fresh reading
// (`read_x`, `read_y`), taken in the order of the comparisons and only as
// far as they hold.
template <class ReadX, class ReadY>
bool PointerTestHolds(const PointerArea& area, ReadX read_x, ReadY read_y, int16_t cursor_cell,
                      int16_t answer_count) {
  return read_x() > area.xAbove && read_x() < area.xBelow && read_y() > area.yAbove &&
         read_y() < area.yBelow && cursor_cell != area.cell &&
         (!area.needsEightAnswers || answer_count > 6);
}

enum class KeyAction { kNone, kUp, kDown, kLeft, kRight, kQuit, kConfirm };

struct KeyBinding {
  uint8_t byte;
  KeyAction action;
};

// Each byte alone: the arrows' scan codes are also "H", "P", "K" and "M".
inline constexpr std::array<KeyBinding, 6> kKeyTable = {{
    {72, KeyAction::kUp},
    {80, KeyAction::kDown},
    {75, KeyAction::kLeft},
    {77, KeyAction::kRight},
    {27, KeyAction::kQuit},
    {13, KeyAction::kConfirm},
}};

constexpr KeyAction KeyActionOf(uint8_t byte) {
  for (const KeyBinding& binding : kKeyTable) {
    if (binding.byte == byte) return binding.action;
  }
  return KeyAction::kNone;
}

// Where a movement key takes the cursor, or nothing when it stays.
constexpr std::optional<AnswerCursorWords> CursorMove(KeyAction action, AnswerCursorWords cursor,
                                                      int16_t answer_count) {
  switch (action) {
    case KeyAction::kUp:
      if (cursor.row > 1) return AnswerCursorWords{cursor.column, int16_t(cursor.row - 1)};
      break;
    case KeyAction::kDown:
      if (cursor.row < answer_count / 2.0)
        return AnswerCursorWords{cursor.column, int16_t(cursor.row + 1)};
      break;
    case KeyAction::kLeft:
      if (cursor.column == 2) return AnswerCursorWords{1, cursor.row};
      break;
    case KeyAction::kRight:
      if (cursor.column == 1) return AnswerCursorWords{2, cursor.row};
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace iq
