// The result screens: the summary with the person's blinking numbers, the
// table of the eleven IQ categories with the person's category blinking,
// and the final menu. All blinking is counted in passes of the key loops.
#include "evaluation/results.h"

#include <array>
#include <limits>
#include <string>

#include "evaluation/compute_iq.h"
#include "evaluation/results_texts.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_kind.h"
#include "screens/colour_display.h"
#include "screens/curtain.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "screens/quit_dialog.h"
#include "screens/waiting_key.h"
#include "state/program_state.h"

namespace iq {
namespace {

using namespace results;

struct CategoryBand {
  int lowest;
  int highest;
  std::string_view label;  // the first five characters of the category's row
};
// Tested in this order; each sets the category when it holds.
constexpr std::array<CategoryBand, 11> kCategoryBands = {{
    {141, std::numeric_limits<int>::max(), "   I."},
    {131, 140, "  II."},
    {121, 130, " III."},
    {111, 120, "  IV."},
    {101, 110, "   V."},
    {91, 100, "  VI."},
    {81, 90, " VII."},
    {71, 80, "VIII."},
    {51, 70, "  IX."},
    {21, 50, "   X."},
    {0, 20, "  XI."},
}};

// The blinking values of the summary, each in its run of blanks.
struct BlinkingValue {
  std::string ProgramState::*text;
  int x, y;
};
constexpr std::array<BlinkingValue, 4> kSummaryValues = {{
    {&ProgramState::ageText, 130, 155},
    {&ProgramState::iqText, 268, 175},
    {&ProgramState::errorsText, 268, 115},
    {&ProgramState::correctText, 210, 135},
}};

// Grid of the category table.
constexpr int kUpperLeft = 45, kUpperRight = 600;
constexpr int kGridTop = 28, kGridBottom = 160, kGridLines = 12;
constexpr int kVerticalsTop = 30;
constexpr std::array<int, 5> kUpperVerticals = {45, 600, 98, 170, 530};
constexpr int kLowerLeft = 5, kLowerRight = 630;
constexpr std::array<int, 11> kLowerHorizontals = {166, 178, 190, 214, 238, 262,
                                                   274, 298, 310, 322, 334};
constexpr int kNumeralSeparatorX = 54, kLowerTop = 166, kLowerBottom = 346;
constexpr int kLabelY = 18;  // the label of category k blinks at kLabelY + 12 * k

void PollKey() {
  if (KeyPressed()) state.lastKey = ReadKey();
}

void DrawLine(int x, const TextLine& line) {
  if (line.drawn == Drawn::kAccented) {
    OutTextCz(x, line.y, Kamenicky(line.text));
  } else {
    OutTextXY(x, line.y, Kamenicky(line.text));
  }
}

// The panel of the summary and the menu, standing on the dotted background.
void DrawSummaryPanel() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  FramedPanel({.boxes = {{100, 80, 500, 200, 30, {140, 70}, {510, 150}}},
               .frontPattern = kSolidFill,
               .frontColor = kBlack,
               .faceBorder = kWhiteBorder,
               .dottedBackground = true,
               .backgroundBorder = kWhite});
}

// A. The summary: the numbers blink in their runs of blanks until ENTER.
void ShowSummary() {
  ComputeIq();
  CurtainWipe();
  SetColor(kWhite);
  DrawSummaryPanel();
  SetColor(ColourOrWhite(kYellow));
  for (const TextLine& line : kSummaryLines) DrawLine(kSummaryX, line);
  DiscardWaitingKeyClearingLastKey();
  ShowingScreen(ScreenKind::kSummary);
  int blink = -10;
  bool looping = true;
  while (looping) {
    PollKey();
    if (blink == 60) blink = -20;
    ++blink;
    SetColor(blink < 0 ? kBlack : ColourOrWhite(kLightGreen));
    for (const BlinkingValue& value : kSummaryValues) {
      OutTextXY(value.x, value.y, state.*value.text);
    }
    if (state.lastKey == kKeyEnter) looping = false;
    if (state.lastKey == kKeyEsc) ConfirmQuit();
  }
  SetColor(kWhite);
}

void DrawCategoryPanels() {
  SetColor(kWhite);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  FramedPanel({.boxes = {{5, 166, 627, 346, 4, {19, 164}, {629, 200}},
                         {45, 14, 600, 160, 4, {60, 12}, {602, 50}}},
               .frontPattern = kSolidFill,
               .frontColor = kBlack,
               .faceBorder = kWhiteBorder,
               .dottedBackground = true,
               .backgroundBorder = kWhite});
}

void DrawCategoryGrid() {
  SetColor(kWhite);
  for (int k = 0; k < kGridLines; ++k) {
    const int y = kGridTop + kLineStep * k;
    Line(kUpperLeft, y, kUpperRight, y);
  }
  for (const int x : kUpperVerticals) Line(x, kGridBottom, x, kVerticalsTop);
  for (const int y : kLowerHorizontals) Line(kLowerLeft, y, kLowerRight, y);
  Line(kNumeralSeparatorX, kLowerBottom, kNumeralSeparatorX, kLowerTop);
}

// B. The category table: the person's numeral blinks until ENTER.
void ShowCategoryTable() {
  CurtainWipe();
  state.IqCategory = IqCategoryOf(state.iq);
  DrawCategoryPanels();
  SetColor(ColourOrWhite(kLightRed));
  OutTextCz(kTableX, kHeaderY, Kamenicky(kHeader));
  SetColor(ColourOrWhite(kLightGreen));
  for (std::size_t i = 0; i < kCategoryRows.size(); ++i) {
    OutTextCz(kTableX, kRowsY + kLineStep * static_cast<int>(i), Kamenicky(kCategoryRows[i]));
  }
  DrawCategoryGrid();
  SetColor(ColourOrWhite(kLightGreen));
  for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
    OutTextCz(kDescriptionX, kDescriptionsY + kLineStep * static_cast<int>(i),
              Kamenicky(kDescriptions[i]));
  }
  state.categoryLabel = std::string(kCategoryBands[state.IqCategory - 1].label);
  int blink = -60;
  bool looping = true;
  DiscardWaitingKeyClearingLastKey();
  ShowingScreen(ScreenKind::kCategoryTable);
  while (looping) {
    PollKey();
    if (blink == 60) blink = -60;
    ++blink;
    SetColor(blink < 0 ? kBlack : ColourOrWhite(kYellow));
    OutTextXY(kTableX, kLabelY + kLineStep * state.IqCategory, state.categoryLabel);
    if (state.lastKey == kKeyEsc) ConfirmQuit();
    if (state.lastKey == kKeyEnter) looping = false;
  }
}

void DrawMenuFrame(Colour colour) {
  const MenuFrame frame = MenuFrameOf(state.menuChoice);
  SetColor(colour);
  Rectangle(frame.x1, frame.y1, frame.x2, frame.y2);
}

// Erases the frame, moves it by `step` items and draws it at the new item.
// The counter's -10 hides it again at the end of this pass.
void MoveMenuFrame(int step, int& blink) {
  DrawMenuFrame(kBlack);
  state.menuChoice = static_cast<int16_t>(state.menuChoice + step);
  DrawMenuFrame(ColourOrWhite(kLightGreen));
  blink = -10;
}

// C. The final menu: the frame blinks on the chosen item until ENTER.
void ShowFinalMenu() {
  CurtainWipe();
  SetColor(kWhite);
  DrawSummaryPanel();
  SetColor(ColourOrWhite(kYellow));
  for (const TextLine& item : kMenuItems) DrawLine(kMenuX, item);
  state.menuChoice = 1;
  int blink = -60;
  bool looping = true;
  // A key already waiting is not discarded: the first pass reads it.
  state.lastKey = 0;
  ShowingScreen(ScreenKind::kFinalMenu);
  while (looping) {
    PollKey();
    if (blink >= 60) blink = -60;
    ++blink;
    if (state.lastKey == kScanDown && state.menuChoice < 2) MoveMenuFrame(+1, blink);
    if (state.lastKey == kKeyEsc) ConfirmQuit();
    if (state.lastKey == kScanUp && state.menuChoice > 1) MoveMenuFrame(-1, blink);
    DrawMenuFrame(blink < 0 ? kBlack : ColourOrWhite(kLightGreen));
    ++blink;
    if (state.lastKey == kKeyEnter) looping = false;
    state.lastKey = 0;
  }
}

}  // namespace

int16_t IqCategoryOf(int iq) {
  int16_t category = static_cast<int16_t>(kCategoryBands.size());  // ComputeIq yields 0..510
  for (std::size_t i = 0; i < kCategoryBands.size(); ++i) {
    if (iq >= kCategoryBands[i].lowest && iq <= kCategoryBands[i].highest) {
      category = static_cast<int16_t>(i + 1);
    }
  }
  return category;
}

void ShowResults() {
  ShowSummary();
  ShowCategoryTable();
  ShowFinalMenu();
}

}  // namespace iq
