// The title and intro screens: their layout in both renditions, element by
// element against the same element drawn alone on a cleared screen; the
// credit lines; the keys during and after the title picture; the intro
// picture that polls no keys; the time the title picture takes to fill.
#include "screens/title_intro.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "program/opening.h"
#include "screens/curtain.h"
#include "screens/czech_text.h"
#include "screens/kamenicky.h"
#include "state/program_state.h"
#include "support/harness.h"

namespace iq {
namespace {

std::string Repeat(int count, char c) { return std::string(static_cast<std::size_t>(count), c); }

int Index(int x, int y) { return y * 640 + x; }

using PixelSet = std::set<int>;  // Index(x, y) of each pixel

// The screen colours of one rendition.
struct Rendition {
  const char* name;
  int16_t driver;
  int fill;    // the title's background
  int credit;  // credit line and circles
  int words;   // "IQ" and "TEST"
  int yellow;  // the invitation and the picture frame
  int intro_credit;
  int clear;  // what the wipe leaves
};
constexpr Rendition kRenditions[] = {
    {"colour", kVga, 1, 14, 12, 14, 12, 1},
    {"EGA 64 KB", kEga64, 0, 15, 15, 15, 15, 0},
    {"mono", kEgaMono, 0, 15, 15, 15, 15, 0},
};

// The texts of the title, as the screen places them.
struct PlacedText {
  int x, y;
  const char* text;
};
constexpr PlacedText kCaption[] = {
    {30, 160, "Tato žena se stala první"},
    {30, 172, "uživatelkou našeho prog-"},
    {30, 184, "ramu. Vidíte ten spoko-"},
    {30, 196, "jený výraz ?"},
};
constexpr PlacedText kInvitation[] = {
    {25, 310, "Chcete si změřit vaše IQ ? Neni nic jednoduššího - stiskněte ENTER a po"},
    {35, 322, "vyřešení 60 - ti otázek se dozvíte výsledek. Tak s chutí do toho ..."},
};
constexpr const char* kIntroLines[] = {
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
};

// Interleave fill pattern 9: rows alternate CC and 33, the top bit leftmost,
// aligned to the screen.
bool InterleaveBit(int x, int y) {
  const int row = (y % 2 == 0) ? 0xCC : 0x33;
  return ((row >> (7 - x % 8)) & 1) != 0;
}

class TitleIntroTest : public test::MachineTest {
 protected:
  // The title screen at its key wait after the picture of `picture`.
  std::vector<uint8_t> TitleAtItsWait(int16_t driver, const std::string& picture) {
    WriteFile("OBR1.OBR", picture);
    WriteFile("OBR2.OBR", "");
    StartGraphics(driver);
    const test::RunResult run = Run(ShowTitleScreen, 20'000);
    EXPECT_TRUE(run.timed_out) << "waits for a key after the picture";
    return Snapshot();
  }

  // The pixels `draw` sets on a cleared screen with the default settings.
  PixelSet Drawn(const std::function<void()>& draw) {
    StartGraphics(kVga);
    SetColor(15);
    draw();
    PixelSet set;
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x)
        if (Pixel(x, y) != 0) set.insert(Index(x, y));
    return set;
  }

  PixelSet CzechTexts(std::initializer_list<PlacedText> texts) {
    return Drawn([&] {
      for (const PlacedText& t : texts) OutTextCz(t.x, t.y, Kamenicky(t.text));
    });
  }

  // Pixels of `set` whose colour on `screen` is not `colour`.
  static int NotOf(const PixelSet& set, const std::vector<uint8_t>& screen, int colour) {
    int wrong = 0;
    for (const int i : set) wrong += screen[static_cast<std::size_t>(i)] != colour;
    return wrong;
  }

  // Pixels of the rectangle whose colour is not `colour` and that are not in `except`.
  static int OthersIn(const std::vector<uint8_t>& screen, int x1, int y1, int x2, int y2,
                      int colour, const PixelSet& except) {
    int others = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        others += screen[static_cast<std::size_t>(Index(x, y))] != colour &&
                  except.count(Index(x, y)) == 0;
    return others;
  }

  static PixelSet Union(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
  }
};

TEST_F(TitleIntroTest, CreditLinesAreOursAndNameTheYear) {
  for (const std::string_view credit : {kTitleCredit, kIntroCredit}) {
    EXPECT_NE(credit.find("2026"), std::string_view::npos) << credit;
    EXPECT_NE(credit.find("IQ test"), std::string_view::npos) << credit;
  }
  EXPECT_NO_THROW(Kamenicky(kIntroCredit));
}

TEST_F(TitleIntroTest, TitleLayoutInEachRendition) {
  const PixelSet credit = Drawn([] {
    SetTextStyle(kTriplexFont, 0, 4);
    OutTextXY(70, 1, kTitleCredit);
  });
  const PixelSet circles = Drawn([] {
    Circle(466, 21, 20);
    Circle(466, 21, 21);
  });
  const PixelSet words = Drawn([] {
    SetTextStyle(kTriplexFont, 0, 6);
    OutTextXY(110, 50, "IQ");
    OutTextXY(70, 100, "TEST");
  });
  const PixelSet caption = CzechTexts({kCaption[0], kCaption[1], kCaption[2], kCaption[3]});
  const PixelSet invitation = CzechTexts({kInvitation[0], kInvitation[1]});
  ASSERT_FALSE(credit.empty());
  ASSERT_FALSE(words.empty());

  // The credit line stays in the strip above the frame and clear of the circles.
  for (const int i : credit) {
    EXPECT_LT(i % 640, 445) << "credit pixel at x " << i % 640;
    EXPECT_LT(i / 640, 40) << "credit pixel at y " << i / 640;
  }
  for (const int i : circles) {
    EXPECT_GE(i % 640, 445);
    EXPECT_LE(i % 640, 487);
  }
  EXPECT_TRUE(circles.count(Index(445, 21)) && circles.count(Index(446, 21)) &&
              circles.count(Index(486, 21)) && circles.count(Index(487, 21)))
      << "radii 21 and 20 on the centre row";

  for (const Rendition& r : kRenditions) {
    SCOPED_TRACE(r.name);
    const std::vector<uint8_t> s = TitleAtItsWait(r.driver, "");
    const auto at = [&](int x, int y) { return s[static_cast<std::size_t>(Index(x, y))]; };
    // The white frame of the whole screen.
    int frame_wrong = 0;
    for (int x = 1; x <= 639; ++x) frame_wrong += (at(x, 40) != 15) + (at(x, 301) != 15);
    for (int y = 40; y <= 301; ++y) frame_wrong += (at(1, y) != 15) + (at(639, y) != 15);
    EXPECT_EQ(frame_wrong, 0);
    // The strip above: only the credit line and the circles on the fill.
    EXPECT_EQ(NotOf(credit, s, r.credit), 0);
    EXPECT_EQ(NotOf(circles, s, r.credit), 0);
    EXPECT_EQ(OthersIn(s, 0, 0, 639, 39, r.fill, Union(credit, circles)), 0);
    // Left of the picture frame: the words and the caption, nothing else.
    EXPECT_EQ(NotOf(words, s, r.words), 0);
    EXPECT_EQ(NotOf(caption, s, 15), 0);
    EXPECT_EQ(OthersIn(s, 2, 41, 351, 300, r.fill, Union(words, caption)), 0);
    // The strip below, the column x 0 and the rows under the texts.
    EXPECT_EQ(NotOf(invitation, s, r.yellow), 0);
    EXPECT_EQ(OthersIn(s, 0, 302, 639, 349, r.fill, invitation), 0);
    EXPECT_EQ(OthersIn(s, 0, 0, 0, 349, r.fill, {}), 0);
    EXPECT_EQ(OthersIn(s, 352, 41, 638, 55, r.fill, {}), 0) << "above the picture frame";
    EXPECT_EQ(OthersIn(s, 623, 41, 638, 300, r.fill, {}), 0) << "right of the picture frame";

    // The picture frame: two rectangles, the interleave band between them
    // and the black inside (an empty picture draws nothing).
    int outline_wrong = 0, band_wrong = 0;
    for (int y = 56; y <= 257; ++y) {
      for (int x = 352; x <= 622; ++x) {
        const bool outer = x == 352 || x == 622 || y == 56 || y == 257;
        const bool inner = (x == 357 || x == 618) && y >= 59 && y <= 254;
        const bool inner_h = (y == 59 || y == 254) && x >= 357 && x <= 618;
        const bool inside = x > 357 && x < 618 && y > 59 && y < 254;
        if (outer || inner || inner_h) {
          outline_wrong += at(x, y) != r.yellow;
        } else if (inside) {
          band_wrong += at(x, y) != 0;
        } else {
          band_wrong += at(x, y) != (InterleaveBit(x, y) ? r.yellow : 0);
        }
      }
    }
    EXPECT_EQ(outline_wrong, 0);
    EXPECT_EQ(band_wrong, 0);
  }
}

TEST_F(TitleIntroTest, IntroLayoutInEachRendition) {
  PixelSet lines = Drawn([] {
    SetTextStyle(kDefaultFont, 0, 1);
    for (int i = 0; i < 14; ++i) OutTextCz(50, 50 + 12 * i, Kamenicky(kIntroLines[i]));
  });
  const PixelSet credit = Drawn([] { OutTextCz(53, 228, Kamenicky(kIntroCredit)); });
  for (const int i : credit) {
    EXPECT_LT(i % 640, 520) << "the credit line stays on the panel";
    EXPECT_GE(i / 640, 228);
    EXPECT_LE(i / 640, 235);
  }
  ASSERT_FALSE(credit.empty());

  for (const Rendition& r : kRenditions) {
    SCOPED_TRACE(r.name);
    // Three rows of characters that set no pixel: the front stays clear.
    WriteFile("OBR2.OBR", Repeat(3 * 282, 'x'));
    StartGraphics(r.driver);
    CurtainWipe();
    // The screen as the intro leaves it for the age entry: taken at the
    // first hand-over after the picture file is closed.
    std::vector<uint8_t> s;
    bool picture_open = false;
    host.SetWatcher([&](int64_t, bool) {
      const bool open = PictureChannel().IsOpen() && PictureChannel().Name() == "OBR2.OBR";
      if (picture_open && !open && s.empty()) s = Snapshot();
      picture_open = open;
    });
    const test::RunResult run = Run(ShowIntroScreen, 10'000);
    host.SetWatcher(nullptr);
    ASSERT_TRUE(run.timed_out);
    ASSERT_FALSE(s.empty());
    const auto at = [&](int x, int y) { return s[static_cast<std::size_t>(Index(x, y))]; };

    // The panel: white outline, black front, solid white top and side faces.
    int outline_wrong = 0;
    for (int x = 45; x <= 520; ++x) outline_wrong += (at(x, 40) != 15) + (at(x, 280) != 15);
    for (int y = 40; y <= 280; ++y) outline_wrong += (at(45, y) != 15) + (at(520, y) != 15);
    EXPECT_EQ(outline_wrong, 0);
    for (const auto& [x, y] :
         {std::pair{60, 30}, {300, 25}, {515, 37}, {530, 100}, {540, 250}, {525, 200}}) {
      EXPECT_EQ(at(x, y), 15) << "face at (" << x << ", " << y << ")";
    }
    // On the front only the fourteen lines and the credit line.
    EXPECT_EQ(NotOf(lines, s, 15), 0);
    EXPECT_EQ(NotOf(credit, s, r.intro_credit), 0);
    EXPECT_EQ(OthersIn(s, 46, 41, 519, 279, 0, Union(lines, credit)), 0);
    // Around the panel the wipe's colour stays until the age entry.
    for (const auto& [x, y] : {std::pair{5, 5}, {20, 300}, {600, 300}, {630, 10}, {10, 347}}) {
      EXPECT_EQ(at(x, y), r.clear) << "(" << x << ", " << y << ")";
    }
  }
}

// Keys pushed by a watcher at the moment a condition first holds.
class Trigger {
 public:
  Trigger(std::function<bool()> when, std::function<void()> act)
      : when_(std::move(when)), act_(std::move(act)) {}
  void Check() {
    if (!done_ && when_()) {
      done_ = true;
      act_();
    }
  }
  bool Done() const { return done_; }

 private:
  std::function<bool()> when_;
  std::function<void()> act_;
  bool done_ = false;
};

// At the first hand-over with the intro picture open: whether the title is
// gone under the wipe's blue (its frame line and invitation included).
class WipedBeforeIntro {
 public:
  void Check() {
    if (seen_ || !PictureChannel().IsOpen() || PictureChannel().Name() != "OBR2.OBR") return;
    seen_ = true;
    int others = 0;
    for (int y = 302; y <= 347; ++y)
      for (int x = 0; x <= 639; ++x) others += GetPixel(x, y) != 1;
    wiped_ = GetPixel(1, 40) == 1 && GetPixel(639, 301) == 1 && others == 0;
  }
  bool Seen() const { return seen_; }
  bool Wiped() const { return wiped_; }

 private:
  bool seen_ = false, wiped_ = false;
};

bool TitlePictureOpen() {
  return PictureChannel().IsOpen() && PictureChannel().Name() == "OBR1.OBR";
}

TEST_F(TitleIntroTest, EnterDuringThePictureSkipsTheRestAndTheWait) {
  WriteFile("OBR1.OBR", Repeat(100 * 256, '0'));
  WriteFile("OBR2.OBR", Repeat(3 * 282, 'x'));
  StartGraphics(kVga);
  // ENTER with two letters P behind it, all waiting at once once row 10 is
  // drawn: the skip discards one P and the intro the other, so the age
  // entry starts with nothing waiting.
  Trigger enter([&] { return Pixel(360, 71) == 15; },
                [] {
                  for (const uint8_t key : {kKeyEnter, uint8_t{'P'}, uint8_t{'P'}})
                    PushKeyByte(key);
                });
  bool row20 = false, row99 = false;
  WipedBeforeIntro wipe;
  host.SetWatcher([&](int64_t, bool) {
    wipe.Check();
    if (!TitlePictureOpen()) return;
    enter.Check();
    row20 = row20 || Pixel(360, 81) == 15;
    row99 = row99 || Pixel(360, 160) == 15;
  });
  const test::RunResult run = Run(ShowTitleScreen, 20'000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(enter.Done());
  EXPECT_TRUE(run.timed_out) << "the age entry waits";
  EXPECT_FALSE(row20) << "rows after the ENTER are not drawn";
  EXPECT_FALSE(row99);
  EXPECT_EQ(state.ageText, "18.0") << "the intro and the age entry follow without a further key";
  EXPECT_TRUE(wipe.Seen() && wipe.Wiped()) << "the wipe comes before the intro";
  EXPECT_EQ(PendingKeyBytes(), 0u);
}

// A pattern in which a lost or repeated character would shift every
// following pixel: character c of row r sets its pixel unless (c + 2r) is a
// multiple of 3.
bool PatternLit(int r, int c) { return (c + 2 * r) % 3 != 0; }
std::string PatternPicture(int rows) {
  std::string bytes;
  for (int r = 0; r < rows; ++r)
    for (int c = 1; c <= 256; ++c) bytes += PatternLit(r, c) ? '0' : 'x';
  return bytes;
}

TEST_F(TitleIntroTest, EscThenNDuringThePictureResumesAtTheNextCharacter) {
  WriteFile("OBR1.OBR", PatternPicture(3));
  StartGraphics(kVga);
  Trigger esc([&] { return Pixel(359 + 101, 62) == 15; }, [] { PushKeyByte(kKeyEsc); });
  bool dialog_seen = false;
  Trigger no([&] { return Pixel(221, 180) == 12; },
             [&] {
               dialog_seen = true;
               PushKeyByte('N');
             });
  host.SetWatcher([&](int64_t, bool) {
    esc.Check();
    if (esc.Done()) no.Check();
  });
  const test::RunResult run = Run(ShowTitleScreen, 20'000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(dialog_seen) << "ESC opened the dialog";
  ASSERT_TRUE(run.timed_out) << "the picture ends and the wait begins";
  ASSERT_TRUE(TitlePictureOpen());
  int wrong = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 1; c <= 256; ++c)
      wrong += Pixel(359 + c, 61 + r) != ((r < 3 && PatternLit(r, c)) ? 15 : 0);
  EXPECT_EQ(wrong, 0) << "every character drawn once, in its place";
  EXPECT_EQ(Pixel(221, 180), 1) << "the dialog's box is restored";
  EXPECT_EQ(Pixel(300, 170), 1);
}

TEST_F(TitleIntroTest, EscThenADuringThePictureEndsTheProgram) {
  WriteFile("OBR1.OBR", Repeat(50 * 256, '0'));
  StartGraphics(kVga);
  Trigger esc([&] { return Pixel(360, 65) == 15; },
              [] {
                PushKeyByte(kKeyEsc);
                PushKeyByte('a');
              });
  host.SetWatcher([&](int64_t, bool) { esc.Check(); });
  const int text_modes = host.text_mode_entries();
  const test::RunResult run = Run(ShowTitleScreen, 20'000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(run.ended.has_value());
  EXPECT_EQ(run.ended->code, 0);
  EXPECT_FALSE(GraphicsActive());
  EXPECT_TRUE(InTextMode());
  EXPECT_EQ(host.text_mode_entries(), text_modes + 1);
}

// The keys of the wait after a complete picture, all pushed at once when
// the last pixel has been drawn.
TEST_F(TitleIntroTest, KeyWaitAfterThePicture) {
  struct Case {
    const char* what;
    std::vector<uint8_t> keys;
    bool intro;           // the wait ended and the intro followed
    const char* ageText;  // the age entry's value after its first passes
    bool ends;            // the program ended (code 0)
  };
  const std::vector<Case> cases = {
      // The wait takes the letter; the wait's discard and the intro's take one P each.
      {"a letter", {'x', 'P', 'P'}, true, "18.0", false},
      // The leading 0 does not end the wait; 80 does, and the P behind it are discarded.
      {"an arrow key", {0, 80, 'P', 'P'}, true, "18.0", false},
      {"ENTER", {kKeyEnter, 'P', 'P'}, true, "18.0", false},
      {"ESC then N keeps waiting", {kKeyEsc, 'N'}, false, "", false},
      {"ESC then A ends the program", {kKeyEsc, 'A'}, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state = ProgramState{};
    ClearKeyBuffer();
    WriteFile("OBR1.OBR", Repeat(2 * 256, '0'));
    WriteFile("OBR2.OBR", Repeat(3 * 282, 'x'));
    StartGraphics(kVga);
    WipedBeforeIntro wipe;
    Trigger push([&] { return Pixel(615, 62) == 15; },
                 [&] {
                   for (const uint8_t key : c.keys) PushKeyByte(key);
                 });
    host.SetWatcher([&](int64_t, bool) {
      push.Check();
      wipe.Check();
    });
    const test::RunResult run = Run(ShowTitleScreen, 15'000);
    host.SetWatcher(nullptr);
    ASSERT_TRUE(push.Done());
    EXPECT_EQ(run.ended.has_value(), c.ends);
    if (c.ends) {
      EXPECT_EQ(run.ended->code, 0);
      EXPECT_FALSE(GraphicsActive());
      continue;
    }
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(TitlePictureOpen(), !c.intro) << "still waiting on the title";
    EXPECT_EQ(wipe.Seen(), c.intro);
    EXPECT_EQ(wipe.Wiped(), c.intro) << "the wipe comes before the intro";
    EXPECT_EQ(state.ageText, c.ageText);
    EXPECT_EQ(PendingKeyBytes(), 0u);
  }
}

TEST_F(TitleIntroTest, EscThenNWaitsForAFurtherKey) {
  WriteFile("OBR1.OBR", Repeat(256, '0'));
  WriteFile("OBR2.OBR", "");
  StartGraphics(kVga);
  const int64_t start_us = VirtualNow_us();
  KeyAt(6'000, kKeyEsc);
  KeyAt(7'000, 'n');
  KeyAt(9'000, 'q');
  int64_t intro_us = -1;
  host.SetWatcher([&](int64_t now_us, bool) {
    if (intro_us < 0 && PictureChannel().Name() == "OBR2.OBR") intro_us = now_us;
  });
  const test::RunResult run = Run(ShowTitleScreen, 15'000);
  host.SetWatcher(nullptr);
  EXPECT_TRUE(run.timed_out);
  EXPECT_GE(intro_us - start_us, 9'000'000) << "the intro begins only after the q";
  EXPECT_EQ(state.ageText, "18.0");
}

TEST_F(TitleIntroTest, KeysDuringTheIntroPictureWaitForTheAgeEntry) {
  struct Case {
    const char* what;
    uint8_t key;   // typed while the picture is drawn
    bool returns;  // the age entry took it as ENTER
    const char* ageText;
  };
  const Case cases[] = {
      {"ENTER accepts 18.0 at once", kKeyEnter, true, "18.0"},
      {"P is the age entry's first key", 'P', false, "17.0"},
  };
  const int kRows = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state = ProgramState{};
    ClearKeyBuffer();
    WriteFile("OBR2.OBR", Repeat(kRows * 282, '1'));
    StartGraphics(kVga);
    // A key waiting before the intro begins is discarded by it.
    PushKeyByte(kKeyEnter);
    int last_row_at_push = -1;
    Trigger key(
        [&] {
          return PictureChannel().IsOpen() && PictureChannel().Name() == "OBR2.OBR" &&
                 Pixel(121, 246 + 5) == 14;
        },
        [&] {
          last_row_at_push = Pixel(402, 246 + kRows - 1);
          PushKeyByte(c.key);
        });
    host.SetWatcher([&](int64_t, bool) { key.Check(); });
    const test::RunResult run = Run(ShowIntroScreen, 15'000);
    host.SetWatcher(nullptr);
    ASSERT_TRUE(key.Done());
    EXPECT_EQ(last_row_at_push, 0) << "typed while the picture was being drawn";
    EXPECT_EQ(run.returned, c.returns);
    EXPECT_EQ(run.timed_out, !c.returns);
    EXPECT_EQ(state.ageText, c.ageText);
    EXPECT_EQ(CountColor(121, 246, 402, 246 + kRows - 1, 14), kRows * 282)
        << "the whole picture is drawn";
  }
}

// The intro's one-key discard reads the waiting key into lastKey, where it
// stays: the age entry reads lastByte, and the discard after it finds none.
TEST_F(TitleIntroTest, TheIntrosDiscardLeavesTheWaitingKeyInLastKey) {
  WriteFile("OBR2.OBR", Repeat(3 * 282, '1'));
  StartGraphics(kVga);
  PushKeyByte('x');
  Trigger enter([&] { return PictureChannel().IsOpen() && PictureChannel().Name() == "OBR2.OBR"; },
                [] { PushKeyByte(kKeyEnter); });
  host.SetWatcher([&](int64_t, bool) { enter.Check(); });
  const test::RunResult run = Run(ShowIntroScreen, 15'000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(enter.Done());
  EXPECT_TRUE(run.returned) << "the age entry took the ENTER";
  EXPECT_EQ(state.lastKey, 'x');
  EXPECT_EQ(PendingKeyBytes(), 0u);
}

// The last '0' of a title picture file, as (c, r), by the reading rules.
std::pair<int, int> LastSetPixel(const std::string& bytes, std::pair<int, int>& first) {
  std::pair<int, int> last{-1, -1};
  first = {-1, -1};
  std::size_t i = 0;
  for (int r = 0; i < bytes.size() && bytes[i] != '\x1a'; ++r) {
    for (int c = 1; c <= 256; ++c, ++i) {
      if (i < bytes.size() && bytes[i] == '0') {
        if (first.first < 0) first = {c, r};
        last = {c, r};
      }
    }
  }
  return last;
}

TEST_F(TitleIntroTest, TitlePictureOfTheDataFilesFillsInThreeToSixSeconds) {
  CopyDataFile("OBR1.OBR");
  std::ifstream in(temp_dir / "OBR1.OBR", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::pair<int, int> first;
  const std::pair<int, int> last = LastSetPixel(bytes, first);
  ASSERT_GE(last.first, 1);
  StartGraphics(kVga);
  const int64_t start_us = VirtualNow_us();
  int64_t first_us = -1, last_us = -1;
  host.SetWatcher([&](int64_t now_us, bool) {
    if (first_us < 0 && Pixel(359 + first.first, 61 + first.second) == 15) first_us = now_us;
    if (last_us < 0 && Pixel(359 + last.first, 61 + last.second) == 15) last_us = now_us;
  });
  const test::RunResult run = Run(ShowTitleScreen, 20'000);
  host.SetWatcher(nullptr);
  ASSERT_TRUE(run.timed_out);
  ASSERT_GE(first_us, 0);
  ASSERT_GE(last_us, 0);
  // From the first pixel of the picture to its last; the layout before it
  // takes under a second more.
  const int64_t fill_us = last_us - first_us;
  RecordProperty("title_picture_fill_us", static_cast<int>(fill_us));
  RecordProperty("title_screen_until_last_pixel_us", static_cast<int>(last_us - start_us));
  EXPECT_GE(fill_us, 3'000'000);
  EXPECT_LE(fill_us, 6'000'000);
  EXPECT_LE(first_us - start_us, 1'000'000);
}

}  // namespace
}  // namespace iq
