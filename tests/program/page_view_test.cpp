// What the page learns of the program: the screen in words and what a tap
// on the picture means on each screen.
#include "program/page_view.h"

#include <gtest/gtest.h>

#include <string>

#include "state/program_state.h"

namespace iq {
namespace {

using What = TapAction::What;

// Takes the bytes by value and moves them on, so that a row of the table can give its expected
// keys as a plain braced list.
TapAction Keys(std::vector<uint8_t> keys) { return {What::kKeys, std::move(keys)}; }
const TapAction kClick{What::kClick, {}};
// Default-constructed, so a row that expects it wants the same action that an untouched TapAction
// holds.
const TapAction kNothing{};

TEST(TapOn, EachScreenTakesWhatItReads) {
  struct Case {
    ScreenKind kind;
    int x, y;
    int16_t answers;
    TapAction expected;
  };
  // An arrow key is two bytes, 0 and then its scan code, 72 for Up and 80 for Down, so a menu tap
  // yields three bytes with the ENTER. The menu rows fix the bands from both sides: y 113 to 139
  // leads to item 1, 140 to 165 to item 2, for x 187 to 400, and one pixel beyond gives nothing.
  const Case cases[] = {
      // Anywhere on the picture: ENTER.
      {ScreenKind::kTitle, 0, 0, 6, Keys({13})},
      {ScreenKind::kTitle, 639, 349, 6, Keys({13})},
      {ScreenKind::kSummary, 320, 175, 6, Keys({13})},
      {ScreenKind::kCategoryTable, 10, 300, 6, Keys({13})},
      // The menu: Up or Down onto the item's row band, then ENTER.
      {ScreenKind::kFinalMenu, 200, 127, 6, Keys({0, 72, 13})},
      {ScreenKind::kFinalMenu, 300, 148, 6, Keys({0, 80, 13})},
      {ScreenKind::kFinalMenu, 187, 113, 6, Keys({0, 72, 13})},
      {ScreenKind::kFinalMenu, 400, 139, 6, Keys({0, 72, 13})},
      {ScreenKind::kFinalMenu, 400, 140, 6, Keys({0, 80, 13})},
      {ScreenKind::kFinalMenu, 187, 165, 6, Keys({0, 80, 13})},
      {ScreenKind::kFinalMenu, 300, 112, 6, kNothing},
      {ScreenKind::kFinalMenu, 300, 166, 6, kNothing},
      {ScreenKind::kFinalMenu, 186, 127, 6, kNothing},
      {ScreenKind::kFinalMenu, 401, 148, 6, kNothing},
      {ScreenKind::kFinalMenu, 320, 60, 6, kNothing},
      // A question: inside a candidate's pointer area only.
      {ScreenKind::kQuestion, 450, 44, 6, kClick},     // cell 1
      {ScreenKind::kQuestion, 513, 44, 6, kClick},     // cell 2 starts left of its outline
      {ScreenKind::kQuestion, 631, 247, 6, kClick},    // cell 6, its last pixel
      {ScreenKind::kQuestion, 392, 44, 6, kNothing},   // cell 1's outline
      {ScreenKind::kQuestion, 511, 44, 6, kNothing},   // between the columns
      {ScreenKind::kQuestion, 450, 86, 6, kNothing},   // between the rows
      {ScreenKind::kQuestion, 450, 290, 6, kNothing},  // row 4 with six answers
      {ScreenKind::kQuestion, 450, 290, 8, kClick},
      {ScreenKind::kQuestion, 570, 330, 8, kClick},
      {ScreenKind::kQuestion, 200, 170, 8, kNothing},  // the question's picture
      {ScreenKind::kQuestion, 500, 0, 8, kNothing},    // the top row
      // Screens that take no tap.
      {ScreenKind::kAgeEntry, 450, 300, 6, kNothing},
      {ScreenKind::kQuitDialog, 320, 180, 6, kNothing},
      {ScreenKind::kQuitDialog, 450, 44, 6, kNothing},
      {ScreenKind::kBusy, 450, 44, 6, kNothing},
      {ScreenKind::kNone, 320, 175, 6, kNothing},
  };
  for (const Case& c : cases) {
    // A fresh state for each row, with the answer count alone set. The count decides in row 4 of
    // the grid: the tap at 450, 290 is ignored with 6 answers and clicks with 8.
    state = ProgramState{};
    state.answerCount = c.answers;
    const TapAction action = TapOn(c.kind, c.x, c.y);
    EXPECT_EQ(action, c.expected) << ScreenKindName(c.kind) << " at " << c.x << ", " << c.y
                                  << " with " << c.answers << " answers";
  }
}

// One state is filled step by step, so later expectations lean on fields set earlier: the result
// line reads the age set for the summary. Moving a block means moving its fields too.
TEST(ScreenWords, SaysWhatEachScreenShows) {
  state = ProgramState{};
  state.questionNumber = 7;
  state.cursorCell = 3;
  state.answerCount = 6;
  // Czech says "ze" before 6 and 60 but "z" before 8, so the preposition has to follow the number.
  // Six and eight answers check both forms.
  EXPECT_EQ(ScreenWords(ScreenKind::kQuestion), "Otázka 7 ze 60. Vybrána odpověď 3 ze 6.");
  state.questionNumber = 60;
  state.cursorCell = 8;
  state.answerCount = 8;
  EXPECT_EQ(ScreenWords(ScreenKind::kQuestion), "Otázka 60 ze 60. Vybrána odpověď 8 z 8.");

  state.ageText = "13.5";
  EXPECT_EQ(ScreenWords(ScreenKind::kAgeEntry),
            "Zadejte svůj věk šipkami nahoru a dolů a potvrďte klávesou ENTER. Věk: 13.5 let.");
  state.ageText.clear();  // before the entry's first pass
  // With no age text yet, the closing sentence about the age is dropped whole instead of standing
  // there without a number.
  EXPECT_EQ(ScreenWords(ScreenKind::kAgeEntry),
            "Zadejte svůj věk šipkami nahoru a dolů a potvrďte klávesou ENTER.");

  state.ageText = "18.0";
  state.iq = 125;
  // The texts carry leading blanks as padding for the screen. The sentences must drop them: "
  // 125" reads as 125 and "  12" as 12.
  state.iqText = "   125";
  state.errorsText = "  12";
  state.correctText = " 48";
  EXPECT_EQ(ScreenWords(ScreenKind::kSummary),
            "Výsledek. Chyby: 12, správné odpovědi: 48. Věk: 18.0 let. Inteligenční kvocient "
            "(IQ): 125.");
  // IQ 125 lies between the 111 of category IV and the 131 of category II in the next test, which
  // therefore has no row for III.
  EXPECT_EQ(ScreenWords(ScreenKind::kCategoryTable),
            "Kategorie podle IQ 125: III.: vysoce nadprůměrná inteligence (6.0 % výskytu).");
  EXPECT_EQ(ResultWords(),
            "IQ 125, kategorie III.: vysoce nadprůměrná inteligence (6.0 % výskytu). Správné "
            "odpovědi: 48 ze 60. Věk: 18.0 let.");

  state.menuChoice = 2;
  EXPECT_EQ(ScreenWords(ScreenKind::kFinalMenu),
            "1. Znovu test, 2. Ukončení práce s programem. Vybrána položka 2.");
  EXPECT_EQ(ScreenWords(ScreenKind::kQuitDialog), "Opravdu skončit? A ano, N ne.");
  // Looks for one word instead of the full sentence, so the rest of the title's text may change
  // without breaking this test.
  EXPECT_NE(ScreenWords(ScreenKind::kTitle).find("Pokračovat"), std::string::npos);
  EXPECT_EQ(ScreenWords(ScreenKind::kBusy), "");
  EXPECT_EQ(ScreenWords(ScreenKind::kNone), "");
}

// Every category's row of the table reads as numeral, description and share.
TEST(ScreenWords, EveryCategoryByItsBand) {
  // The values 101 and 100 stand on either side of the border between V and VI, which share the
  // same 25.0 % and differ only in numeral and description.
  const struct {
    int16_t iq;
    const char* words;
  } cases[] = {
      {510, "I.: inteligence géniů (0.2 % výskytu)"},
      {131, "II.: vyjímečná, superiorní inteligence (2.8 % výskytu)"},
      {111, "IV.: nadprůměrná inteligence (12.0 % výskytu)"},
      {101, "V.: vysoce průměrná inteligence (25.0 % výskytu)"},
      {100, "VI.: průměrná inteligence (25.0 % výskytu)"},
      {81, "VII.: slabě podprůměrná inteligence (10.0 % výskytu)"},
      {71, "VIII.: nižší stupeň slabomyslnosti (10.0 % výskytu)"},
      {51, "IX.: debilita, slabomyslnost (6.8 % výskytu)"},
      {21, "X.: imbecilita, středni stupeň slabomyslnosti (2.0 % výskytu)"},
      {0, "XI.: idiotie, těžká slabomyslnost (0.2 % výskytu)"},
  };
  for (const auto& c : cases) {
    // The number and its text are set to the same value, as the sentence needs both the category
    // and the printed IQ.
    state = ProgramState{};
    state.iq = c.iq;
    state.iqText = std::to_string(c.iq);
    EXPECT_EQ(ScreenWords(ScreenKind::kCategoryTable),
              "Kategorie podle IQ " + std::to_string(c.iq) + ": " + c.words + ".");
  }
}

}  // namespace
}  // namespace iq
