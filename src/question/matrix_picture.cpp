// Layout 2: the 3 x 3 matrix with its empty position marked.
#include <array>
#include <optional>

#include "platform/graphics.h"
#include "question/layouts.h"
#include "question/question_screen.h"
#include "question/read_code.h"
#include "screens/colour_display.h"
#include "screens/curtain.h"
#include "state/program_state.h"

namespace iq {
namespace {

struct MarkedFrame {
  int markedCell;
  ScreenBox frame;
};

// One pixel outside the DrawCell of the position; the middle row has none.
constexpr std::array<MarkedFrame, 6> kMarkedFrames = {{
    {1, {15, 15, 132, 90}},
    {2, {138, 15, 255, 90}},
    {3, {261, 15, 378, 90}},
    {7, {15, 177, 132, 252}},
    {8, {138, 177, 255, 252}},
    {9, {261, 177, 378, 252}},
}};

std::optional<ScreenBox> MarkedFrameOf(int marked_cell) {
  for (const MarkedFrame& m : kMarkedFrames) {
    if (m.markedCell == marked_cell) return m.frame;
  }
  return std::nullopt;
}

}  // namespace

void MatrixPicture() {
  // 1.-3.
  CurtainWipe();
  SetColor(kWhite);
  SetViewPort(0, 0, 639, 349, true);
  ReadCode();
  const int marked_cell = state.lastCode;
  // 4.-5. Screen frame and the cleared picture area.
  Rectangle(kScreenFrame.x1, kScreenFrame.y1, kScreenFrame.x2, kScreenFrame.y2);
  SetFillStyle(kEmptyFill, kBlack);
  Bar(kPictureArea.x1, kPictureArea.y1, kPictureArea.x2, kPictureArea.y2);
  Rectangle(kPictureArea.x1, kPictureArea.y1, kPictureArea.x2, kPictureArea.y2);
  // 6.-8. Dotted: the empty position's frame and the answer cells.
  SetLineStyle(kDottedLn, kUnusedPattern, kNormWidth);
  if (const std::optional<ScreenBox> f = MarkedFrameOf(marked_cell)) {
    Rectangle(f->x1, f->y1, f->x2, f->y2);
  }
  DrawAnswerCellGrid();
  // 9.-15. The caption.
  SetLineStyle(kSolidLn, kUnusedPattern, kNormWidth);
  SetTextStyle(kDefaultFont, 0, 1);
  if (IsColourDisplay()) SetColor(kYellow);
  DrawQuestionCaption();
  SetTextStyle(kDefaultFont, 0, 1);
  SetColor(kWhite);
}

}  // namespace iq
