// The age panel at the bottom of the intro screen: the age steps up and down
// with the arrow keys from 18 years and ENTER accepts it.
#include "evaluation/age_entry.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_kind.h"
#include "screens/colour_display.h"
#include "screens/curtain.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "screens/quit_dialog.h"
#include "state/program_state.h"

namespace iq {
namespace {

// Panel geometry, screen pixels.
constexpr PanelBox kAgePanel{40, 290, 540, 315, 5, {60, 288}, {542, 300}};
constexpr int kPromptX = 50, kPromptY = 300;
constexpr int kAgeX = 450, kAgeY = 300;
constexpr int kClearX2 = 538, kClearY2 = 312;

struct Segment {
  int x1, y1, x2, y2;
};
// Shaft and head of each arrow, in drawing order.
constexpr Segment kArrows[] = {
    {180, 300, 180, 308}, {180, 300, 185, 305}, {180, 300, 175, 305},  // up
    {205, 300, 205, 308}, {205, 308, 210, 303}, {205, 308, 200, 303},  // down
};
constexpr Segment kBlinkFrames[] = {{446, 294, 500, 312}, {445, 293, 501, 313}};

// The twelve blanks between the second and third word leave room for the arrows.
constexpr const char* kPrompt = "Pomocí kláves            zadejte svůj věk:";

constexpr int kBlinkStart = -10;
constexpr int kBlinkTop = 30;  // above this the counter starts over
constexpr int kBlinkRestart = -30;

void DrawPanel() {
  FramedPanel({.boxes = {kAgePanel},
               .frontPattern = kSolidFill,
               .frontColor = kBlack,
               .faceBorder = kWhiteBorder,
               .dottedBackground = true,
               .backgroundBorder = kWhiteBorder});
  SetFillStyle(kSolidFill, kBlack);  // the clearing bar's style
  SetColor(kWhite);
  OutTextCz(kPromptX, kPromptY, Kamenicky(kPrompt));
  if (IsColourDisplay()) SetColor(kYellow);
  for (const Segment& s : kArrows) Line(s.x1, s.y1, s.x2, s.y2);
}

void DrawBlinkFrames() {
  for (const Segment& r : kBlinkFrames) Rectangle(r.x1, r.y1, r.x2, r.y2);
}

// Step 12 of a pass: the frame is drawn while the counter is 0 or less and
// erased otherwise; the colour left behind is the next number's colour.
void BlinkFrame(int blink) {
  if (blink <= 0) {
    SetColor(ColourOrWhite(kYellow));
    DrawBlinkFrames();
  } else {
    SetColor(kBlack);
    DrawBlinkFrames();
    SetColor(ColourOrWhite(kLightGreen));
  }
}

}  // namespace

double StepAge(double age, uint8_t key) {
  constexpr double kMinAge = 8.0, kMaxAge = 150.0, kHalfYearsUpTo = 14.0;
  if (key == kScanDown && age > kMinAge) age -= 0.5;
  if (key == kScanDown && age > kHalfYearsUpTo) age -= 0.5;
  if (key == kScanUp && age < kMaxAge) age += 0.5;
  if (key == kScanUp && age > kHalfYearsUpTo && age < kMaxAge) age += 0.5;
  return age;
}

std::string AgeText(double age) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.1f", age);
  return text;
}

void AgeEntry() {
  ShowingScreen(ScreenKind::kAgeEntry);
  DrawPanel();

  state.age = 18.0;
  bool running = true;
  int blink = kBlinkStart;
  if (KeyPressed()) state.lastByte = ReadKey();
  while (running) {
    if (blink > kBlinkTop) blink = kBlinkRestart;
    if (KeyPressed()) state.lastByte = ReadKey();
    ++blink;
    if (state.lastByte == kKeyEsc) ConfirmQuit();
    state.age = StepAge(state.age, state.lastByte);
    state.ageText = AgeText(state.age);
    if (IsColourDisplay()) SetColor(kLightGreen);
    OutTextXY(kAgeX, kAgeY, state.ageText);
    // Any key byte clears the number; the next pass draws it on a clean field.
    if (state.lastByte != 0) Bar(kAgeX, kAgeY, kClearX2, kClearY2);
    if (state.lastByte == kKeyEnter) running = false;
    state.lastByte = 0;
    BlinkFrame(blink);
  }
  OutTextXY(kAgeX, kAgeY, state.ageText);
}

}  // namespace iq
