#include "screens/title_intro.h"

#include <array>
#include <string_view>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_kind.h"
#include "screens/colour_display.h"
#include "screens/curtain.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "screens/quit_dialog.h"
#include "screens/text_bitmap.h"
#include "screens/waiting_key.h"
#include "state/program_state.h"

namespace iq {
namespace {

struct PlacedText {
  int x, y;
  std::string_view text;
};

// Beside the title picture, in white.
constexpr std::array<PlacedText, 4> kTitleCaption = {{
    {30, 160, "Tato žena se stala první"},
    {30, 172, "uživatelkou našeho prog-"},
    {30, 184, "ramu. Vidíte ten spoko-"},
    {30, 196, "jený výraz ?"},
}};

// In the strip below the title frame.
constexpr std::array<PlacedText, 2> kTitleInvitation = {{
    {25, 310, "Chcete si změřit vaše IQ ? Neni nic jednoduššího - stiskněte ENTER a po"},
    {35, 322, "vyřešení 60 - ti otázek se dozvíte výsledek. Tak s chutí do toho ..."},
}};

// The instructions of the intro, line i at y = 50 + 12 i.
constexpr int kIntroX = 50, kIntroY = 50, kIntroLineStep = 12;
constexpr std::array<std::string_view, 14> kIntroLines = {{
    "    A nyní pár drobných informací...                    ",
    " Tento test je zpracován podle knihy TEST IQ. V praxi byl",
    " poprve použit v průběhu druhé světové války při nástupu ",
    " do armády. Test je sestaven tak, aby mohl prověřit vaší ",
    " skutečnou inteligenci bez ohledu na to, co jste se za",
    " svůj život naučili. ",
    "     V průbehu testu vám bude položeno celkem 60 obrázko-",
    " vých otázek. Vaším úkolem bude u každé určit, který ze ",
    " šesti, nebo osmi obrázků patří do ohraničeného okénka v",
    " levé části obrazovky. Pokud si myslíte, že jste si již ",
    " vybrali tu správnou část, nastavte pomocí kursorových ",
    " kláves, nebo myši blikající ukazatel na dané okénko a ",
    " stiskněte ENTER, nebo levé tlačítko na myši. Absolvování",
    " celého testu by vám nemělo trvat déle, než 45 minut.",
}};

// Character c (1..W) of picture row r lands at (origin x + c, origin y + r).
constexpr int kTitlePictureX = 359, kTitlePictureY = 61;
constexpr int kIntroPictureX = 120, kIntroPictureY = 246;

void DrawTexts(const auto& texts) {
  for (const PlacedText& t : texts) OutTextCz(t.x, t.y, Kamenicky(t.text));
}

// Steps 2 to 9 of the title: frame, credit, title words, texts and the
// empty picture frame.
void DrawTitleLayout() {
  SetBkColor(kBlack);
  SetColor(kWhite);
  Rectangle(1, 40, 639, 301);
  SetFillStyle(kSolidFill, ColourOrBlack(kBlue));
  FloodFill(10, 50, kWhite);
  FloodFill(1, 1, kWhiteBorder);
  FloodFill(1, 303, kWhiteBorder);

  SetColor(ColourOrWhite(kYellow));
  SetTextStyle(kTriplexFont, 0, 4);
  OutTextXY(70, 1, kTitleCredit);
  Circle(466, 21, 20);
  Circle(466, 21, 21);

  SetTextStyle(kTriplexFont, 0, 6);
  SetColor(ColourOrWhite(kLightRed));
  OutTextXY(110, 50, "IQ");
  OutTextXY(70, 100, "TEST");

  SetTextStyle(kDefaultFont, 0, 1);
  SetColor(kWhite);
  DrawTexts(kTitleCaption);
  const Colour frame = ColourOrWhite(kYellow);
  SetColor(frame);
  DrawTexts(kTitleInvitation);

  Rectangle(352, 257, 622, 56);
  SetFillStyle(kSolidFill, kBlack);
  FloodFill(357, 254, frame);
  Rectangle(357, 254, 618, 59);
  SetFillStyle(kInterleaveFill, frame);
  FloodFill(353, 256, frame);
  SetColor(kWhite);
}

// Step 10: the picture, pixel by pixel as it is read, the keys polled after
// every character. Returns true when ENTER cut it short.
bool DrawTitlePicture() {
  for (int r = 0; !kTitlePicture.Ended(); ++r) {
    state.lastByte = 0;
    for (int c = 1; c <= kTitlePicture.RowWidth(); ++c) {
      const bool pixel = kTitlePicture.ReadPixel();
      if (KeyPressed()) state.lastByte = ReadKey();
      // The dialog leaves its N in the key byte, so it does not open again.
      if (state.lastByte == kKeyEsc) ConfirmQuit();
      if (state.lastByte == kKeyEnter) return true;
      if (pixel) PutPixel(kTitlePictureX + c, kTitlePictureY + r, kWhite);
    }
  }
  return false;
}

// Step 11: any key but ESC ends the wait; ESC asks whether to quit.
void WaitForKey() {
  state.lastByte = 0;
  while (state.lastByte == 0) {
    if (KeyPressed()) state.lastByte = ReadKey();
    if (state.lastByte == kKeyEsc) {
      ConfirmQuit();
      state.lastByte = 0;
    }
  }
}

void DrawIntroPanel() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetBkColor(kBlack);
  // The front stays the background colour; nothing around the panel is filled.
  FramedPanel({.boxes = {{45, 40, 520, 280, 25, {60, 30}, {530, 100}}},
               .frontPattern = kEmptyFill,
               .frontColor = kWhite,
               .faceBorder = kWhite,
               .dottedBackground = false});
}

// Step 7 of the intro: the picture, no keys polled.
void DrawIntroPicture() {
  const Colour colour = ColourOrWhite(kYellow);
  for (int y = kIntroPictureY; !kIntroPicture.Ended(); ++y) {
    for (int c = 1; c <= kIntroPicture.RowWidth(); ++c) {
      if (kIntroPicture.ReadPixel()) PutPixel(kIntroPictureX + c, y, colour);
    }
  }
}

}  // namespace

void ShowTitleAndWipe() {
  ShowingScreen(ScreenKind::kTitle);
  kTitlePicture.Open();
  DrawTitleLayout();
  if (DrawTitlePicture()) {
    // ENTER during the picture: the rest is not drawn and there is no wait.
    DiscardWaitingKeyIntoLastKey();
    kTitlePicture.Close();
    CurtainWipe();
    return;
  }
  WaitForKey();
  DiscardWaitingKeyIntoLastKey();
  kTitlePicture.Close();
  CurtainWipe();
  SetColor(kWhite);
}

void ShowIntroText() {
  state.lastKey = 0;
  state.lastByte = 0;
  DiscardWaitingKeyIntoLastKey();
  DrawIntroPanel();
  // The platform draws size 0 of the default font like size 1.
  SetTextStyle(kDefaultFont, 0, 0);
  for (std::size_t i = 0; i < kIntroLines.size(); ++i) {
    OutTextCz(kIntroX, kIntroY + kIntroLineStep * static_cast<int>(i), Kamenicky(kIntroLines[i]));
  }
  if (IsColourDisplay()) SetColor(kLightRed);
  OutTextCz(53, 228, Kamenicky(kIntroCredit));
  kIntroPicture.Open();
  DrawIntroPicture();
  kIntroPicture.Close();
}

}  // namespace iq
