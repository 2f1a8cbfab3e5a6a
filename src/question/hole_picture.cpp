// Layout 1: one large background picture with a rectangular hole.
#include <cstddef>

#include "platform/graphics.h"
#include "question/backgrounds.h"
#include "question/layouts.h"
#include "question/question_screen.h"
#include "question/read_code.h"
#include "screens/colour_display.h"
#include "screens/curtain.h"
#include "state/program_state.h"

namespace iq {
namespace {

void DrawBackground(int background) {
  for (const BackgroundDesign& entry : kBackgroundDispatch) {
    if (entry.design != background) continue;
    entry.draw();
    HoleStep(kHoleViewports[static_cast<std::size_t>(entry.design - 1)]);
  }
}

}  // namespace

void HoleStep(const HoleViewport& hole) {
  SetViewPort(hole.x1, hole.y1, hole.x2, hole.y2, true);
  ClearViewPort();
  SetLineStyle(kDottedLn, kUnusedPattern, kNormWidth);
  Rectangle(0, 0, hole.w, hole.h);
  SetLineStyle(kSolidLn, kUnusedPattern, kNormWidth);
}

void HolePicture() {
  // 1.-3.
  SetColor(kWhite);
  SetViewPort(0, 0, 639, 347, true);
  CurtainWipe();
  ReadCode();
  const int background = state.lastCode;
  // 4.-6. The answer cells, dotted.
  SetFillStyle(kEmptyFill, kBlack);
  SetLineStyle(kDottedLn, kUnusedPattern, kNormWidth);
  DrawAnswerCellGrid();
  // 7.-8. Screen frame and the cleared picture area.
  SetLineStyle(kSolidLn, kUnusedPattern, kNormWidth);
  Rectangle(kScreenFrame.x1, kScreenFrame.y1, kScreenFrame.x2, kScreenFrame.y2);
  Bar(kPictureArea.x1, kPictureArea.y1, kPictureArea.x2, kPictureArea.y2);
  Rectangle(kPictureArea.x1, kPictureArea.y1, kPictureArea.x2, kPictureArea.y2);
  // 9.-14. The caption.
  SetTextStyle(kDefaultFont, 0, 1);
  if (IsColourDisplay()) SetColor(kYellow);
  DrawQuestionCaption();
  if (IsColourDisplay()) SetColor(kWhite);
  SetTextStyle(kDefaultFont, 0, 1);
  // 15.
  DrawBackground(background);
}

}  // namespace iq
