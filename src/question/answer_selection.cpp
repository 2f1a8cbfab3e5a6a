#include "question/answer_selection.h"

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/screen_kind.h"
#include "screens/colour_display.h"
#include "screens/quit_dialog.h"

namespace iq {
namespace {

constexpr int kClockX = 250, kClockY = 330;
constexpr int kBusyCount = 10000;  // decremented until it equals 1
constexpr uint16_t kLeftButtonOnly = 1;

// The colour of the clock and the cursor frame, and of the background that
// erases them (what CurtainWipe leaves on the question screen).
Colour ClockColor() { return ColourOrWhite(kLightGreen); }
Colour BackgroundColor() { return ColourOrBlack(kBlue); }

std::string TwoDigits(uint16_t value, const char* pad) {
  std::string text = std::to_string(value);
  return value < 10 ? pad + text : text;
}

void DrawFrameRectangles() {
  const int column = state.AnswerCursor.column;
  if (column != 1 && column != 2) return;
  const int t = kRowPitch_px * (state.AnswerCursor.row - 1);
  for (const FrameRect& r : kCursorFrames[static_cast<std::size_t>(column - 1)]) {
    Rectangle(r.x1, t + r.y1, r.x2, t + r.y2);
  }
}

// Every area whose test holds moves the cursor there.
void FollowPointer() {
  for (const PointerArea& area : kPointerAreas) {
    if (!PointerTestHolds(area, MouseX, MouseY, state.cursorCell, state.answerCount)) continue;
    MouseHide();
    EraseCursorFrame();
    state.AnswerCursor = AnswerCursorWords{area.column, area.row};
    DrawCursorFrame();
    MouseShow();
  }
}

void BlinkPass() {
  BusyWait(kBusyCount - 1);
  if (state.blinkPhase == 1) {
    DrawCursorFrame();
  } else {
    EraseCursorFrame();
  }
  state.blinkPhase = static_cast<int16_t>(-state.blinkPhase);
  FollowPointer();
  SetCursorCell();
}

void ActOnKey() {
  const KeyAction action = KeyActionOf(state.lastKey);
  if (action == KeyAction::kQuit) {
    ConfirmQuit();
    return;
  }
  if (const std::optional<AnswerCursorWords> target =
          CursorMove(action, state.AnswerCursor, state.answerCount)) {
    EraseCursorFrame();
    state.AnswerCursor = *target;
    DrawCursorFrame();
  }
}

}  // namespace

void UpdateClock() {
  // 1. The time of day.
  uint16_t hour = 0, minute = 0, second = 0, hundredths = 0;
  GetTime(hour, minute, second, hundredths);
  // 2. Erase the old text when the second has changed.
  if (second != state.lastSecond) {
    SetColor(BackgroundColor());
    OutTextXY(kClockX, kClockY, state.ClockText);
    state.lastSecond = second;
  }
  // 3.-5. The new text, always eight characters.
  state.ClockText =
      TwoDigits(hour, " ") + ":" + TwoDigits(minute, "0") + ":" + TwoDigits(second, "0");
  SetColor(ClockColor());
  OutTextXY(kClockX, kClockY, state.ClockText);
}

void DrawCursorFrame() {
  MouseHide();
  UpdateClock();
  DrawFrameRectangles();
  MouseShow();
}

void EraseCursorFrame() {
  MouseHide();
  UpdateClock();
  SetColor(BackgroundColor());
  DrawFrameRectangles();
  SetColor(kWhite);
  MouseShow();
}

void SetCursorCell() {
  const AnswerCursorWords& c = state.AnswerCursor;
  if (c.column == 1) state.cursorCell = static_cast<int16_t>(2 * c.row - 1);
  if (c.column == 2) state.cursorCell = static_cast<int16_t>(2 * c.row);
}

void AnswerSelection() {
  ShowingScreen(ScreenKind::kQuestion);
  // 1. Whole screen above the last two rows; empty fill.
  SetViewPort(0, 0, 639, 347, true);
  SetFillStyle(kEmptyFill, kWhite);
  // 2. Start on cell 1, drawn before the pointer is shown.
  state.cursorCell = 1;
  state.AnswerCursor = AnswerCursorWords{1, 1};
  DrawCursorFrame();
  MouseShow();
  // 3. One turn per key byte or click, until ENTER or a left click.
  do {
    state.blinkPhase = 1;
    do {
      BlinkPass();
    } while (!(KeyPressed() || MouseButtons() == kLeftButtonOnly));
    if (KeyPressed()) state.lastKey = ReadKey();
    if (MouseButtons() == kLeftButtonOnly) state.lastKey = kKeyEnter;
    ActOnKey();
  } while (state.lastKey != kKeyEnter);
  // 4.
  MouseHide();
}

}  // namespace iq
