#include "question/question_screen.h"

#include <string>

#include "platform/graphics.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "state/program_state.h"

namespace iq {
namespace {

struct Mark {
  const char* text;
  int x, y;
};

// A caron over the heading's first letter (cell x 20..35) from two "v" one
// pixel apart; two slanting acutes of four dots each over its second letter
// (x 36..51) and its ninth (x 148..163). Placed for the 8 x 8 font.
constexpr std::array<Mark, 10> kHeadingMarks = {{
    {"v", 24, 272},
    {"v", 25, 272},
    {".", 42, 273},
    {".", 40, 275},
    {".", 154, 273},
    {".", 152, 275},
    {".", 44, 273},
    {".", 42, 275},
    {".", 156, 273},
    {".", 154, 275},
}};

constexpr int kHeadingSize = 2;

void BarAndOutlineRow(int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= 2; ++column) {
      const ScreenBox b = AnswerCellOutline(column, row);
      Bar(b.x1, b.y1, b.x2, b.y2);
    }
  }
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= 2; ++column) {
      const ScreenBox b = AnswerCellOutline(column, row);
      Rectangle(b.x1, b.y1, b.x2, b.y2);
    }
  }
}

}  // namespace

void DrawAnswerCellGrid() {
  BarAndOutlineRow(1, 3);
  if (state.answerCount == 8) BarAndOutlineRow(4, 4);
}

void DrawQuestionCaption() {
  static const std::string clock_label = Kamenicky("Orientační počítačový čas:");
  OutTextCz(20, 330, clock_label);
  for (const Mark& mark : kHeadingMarks) OutTextXY(mark.x, mark.y, mark.text);
  SetTextStyle(kDefaultFont, 0, kHeadingSize);
  OutTextXY(20, 280, "Cislo otazky: " + state.questionNumberText);
}

}  // namespace iq
