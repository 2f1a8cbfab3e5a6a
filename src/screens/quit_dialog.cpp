// The ESC dialog. It saves the middle of the screen, shows the question with
// blinking inner frames until A or N, and on N puts the pixels back.
#include "screens/quit_dialog.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/program_end.h"
#include "platform/screen_kind.h"
#include "screens/colour_display.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "screens/waiting_key.h"
#include "state/program_state.h"
#include "state/shutdown.h"

namespace iq {
namespace {

struct Box {
  int x1, y1, x2, y2;
};

constexpr Box kSavedRect = {220, 160, 420, 200};
constexpr Box kOuterFrame[] = {{221, 161, 419, 199}, {222, 162, 418, 198}};
constexpr Box kInnerFrame[] = {{224, 164, 416, 196}, {225, 165, 415, 195}, {226, 166, 414, 194}};

constexpr int kQuestionX = 250, kQuestionY = 170;
constexpr int kHintX = 280, kHintY = 184;

constexpr int16_t kBlinkStart = -5;
constexpr int16_t kBlinkWrap = 5;

const std::string& QuestionText() {
  static const std::string text = Kamenicky("Opravdu skončit ? ");
  return text;
}

const std::string& HintText() {
  static const std::string text = Kamenicky("( A/N )");
  return text;
}

// The heap buffer for the saved rectangle. It must hold what GetImage
// writes, so a quitSaveSize below the rectangle's ImageSize is raised to it.
std::unique_ptr<uint8_t[]> TakeSaveBuffer() {
  const uint16_t needed = ImageSize(kSavedRect.x1, kSavedRect.y1, kSavedRect.x2, kSavedRect.y2);
  const std::size_t size = std::max(state.quitSaveSize, needed);
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) RuntimeError(kErrHeapOverflow, "ConfirmQuit save buffer");
  return buffer;
}

void DrawBoxes(const Box* boxes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Rectangle(boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
  }
}

void DrawTexts() {
  OutTextCz(kQuestionX, kQuestionY, QuestionText());
  OutTextCz(kHintX, kHintY, HintText());
}

}  // namespace

void ConfirmQuit() {
  const ShowingScreenWhile showing(ScreenKind::kQuitDialog);
  // 1. The save buffer.
  std::unique_ptr<uint8_t[]> buffer = TakeSaveBuffer();
  // 2.-4. Hide the pointer and save the rectangle.
  MouseHide();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetFillStyle(kEmptyFill, kWhite);
  GetImage(kSavedRect.x1, kSavedRect.y1, kSavedRect.x2, kSavedRect.y2, buffer.get());
  // 5.-9. The box with its outer double frame and the texts.
  SetColor(ColourOrWhite(kLightRed));
  Bar(kSavedRect.x1, kSavedRect.y1, kSavedRect.x2, kSavedRect.y2);
  DrawBoxes(kOuterFrame, std::size(kOuterFrame));
  if (IsColourDisplay()) SetColor(kYellow);
  DrawTexts();
  // 10. Blink the inner frame and the texts until A or N.
  int16_t counter = kBlinkStart;
  state.lastByte = 0;
  for (;;) {
    if (KeyPressed()) state.lastByte = ReadKey();
    if (counter >= kBlinkWrap) counter = kBlinkStart;
    ++counter;
    if (counter < 0) {
      SetColor(kBlack);
    } else {
      SetColor(ColourOrWhite(kYellow));
    }
    DrawBoxes(kInnerFrame, std::size(kInnerFrame));
    DrawTexts();
    if (state.lastByte == 'A' || state.lastByte == 'a') Shutdown();
    if (state.lastByte == 'N' || state.lastByte == 'n') break;
  }
  // 11.-13. Restore, release, show the pointer, drop one waiting key.
  PutImage(kSavedRect.x1, kSavedRect.y1, buffer.get(), 0);
  buffer.reset();
  MouseShow();
  DiscardWaitingKeyClearingLastKey();
}

}  // namespace iq
