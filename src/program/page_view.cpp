#include "program/page_view.h"

#include <cstddef>
#include <string_view>

#include "evaluation/results.h"
#include "evaluation/results_texts.h"
#include "platform/console.h"
#include "question/answer_selection.h"
#include "state/program_state.h"

namespace iq {
namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The columns of a row of the category table, which runs of two or more
// blanks separate: numeral, IQ range, description, per cent.
std::vector<std::string> Columns(std::string_view row) {
  std::vector<std::string> columns;
  std::size_t at = 0;
  while (at < row.size()) {
    while (at < row.size() && row[at] == ' ') ++at;
    if (at == row.size()) break;
    std::size_t end = row.find("  ", at);
    if (end == std::string_view::npos) end = row.size();
    columns.push_back(Trimmed(row.substr(at, end - at)));
    at = end;
  }
  return columns;
}

// "III.: vysoce nadprůměrná inteligence (6.0 % výskytu)" for the category of
// the run's IQ.
std::string CategoryWords() {
  const int category = IqCategoryOf(state.iq);
  const std::vector<std::string> columns =
      Columns(results::kCategoryRows[static_cast<std::size_t>(category - 1)]);
  if (columns.size() != 4) return {};
  return columns[0] + ": " + columns[2] + " (" + columns[3] + " % výskytu)";
}

std::string AgeWords() {
  const std::string age = Trimmed(state.ageText);
  return age.empty() ? std::string() : " Věk: " + age + " let.";
}

// The row band of a menu item: its frame and half the gap to the other item,
// and as much again beyond the outer frames.
constexpr int kMenuBand_px = 10;
int MenuItemAt(int x, int y) {
  const results::MenuFrame first = results::MenuFrameOf(1), second = results::MenuFrameOf(2);
  if (x < first.x1 || x > first.x2) return 0;
  const int middle = (first.y2 + second.y1) / 2;
  if (y >= first.y1 - kMenuBand_px && y <= middle) return 1;
  if (y > middle && y <= second.y2 + kMenuBand_px) return 2;
  return 0;
}

// "z" or "ze" before a number, as the Czech numeral begins: ze 6, z 8, ze 60.
std::string From(int n) {
  const bool s_sound = n == 6 || n == 7 || n == 16 || n == 17 || (n >= 60 && n < 80);
  return (s_sound ? "ze " : "z ") + std::to_string(n);
}

bool InCandidate(int x, int y) {
  for (const PointerArea& area : kPointerAreas) {
    const bool inside = x > area.xAbove && x < area.xBelow && y > area.yAbove && y < area.yBelow;
    if (inside && (!area.needsEightAnswers || state.answerCount > 6)) return true;
  }
  return false;
}

}  // namespace

std::string ScreenWords(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::kTitle:
      return "IQ test, úvodní obrazovka. Pokračujte klávesou ENTER nebo tlačítkem Pokračovat.";
    case ScreenKind::kAgeEntry:
      return "Zadejte svůj věk šipkami nahoru a dolů a potvrďte klávesou ENTER." + AgeWords();
    case ScreenKind::kQuestion:
      return "Otázka " + std::to_string(state.questionNumber) + " " + From(kQuestionCount) +
             ". Vybrána odpověď " + std::to_string(state.cursorCell) + " " +
             From(state.answerCount) + ".";
    case ScreenKind::kQuitDialog:
      return "Opravdu skončit? A ano, N ne.";
    case ScreenKind::kSummary:
      return "Výsledek. Chyby: " + Trimmed(state.errorsText) +
             ", správné odpovědi: " + Trimmed(state.correctText) + "." + AgeWords() +
             " Inteligenční kvocient (IQ): " + Trimmed(state.iqText) + ".";
    case ScreenKind::kCategoryTable:
      return "Kategorie podle IQ " + Trimmed(state.iqText) + ": " + CategoryWords() + ".";
    case ScreenKind::kFinalMenu:
      return "1. " + Trimmed(results::kMenuItems[0].text) + ", 2. " +
             Trimmed(results::kMenuItems[1].text) + ". Vybrána položka " +
             std::to_string(state.menuChoice) + ".";
    case ScreenKind::kNone:
    case ScreenKind::kBusy:
      break;
  }
  return {};
}

std::string ResultWords() {
  return "IQ " + Trimmed(state.iqText) + ", kategorie " + CategoryWords() +
         ". Správné odpovědi: " + Trimmed(state.correctText) + " " + From(kQuestionCount) + "." +
         AgeWords();
}

TapAction TapOn(ScreenKind kind, int x_px, int y_px) {
  switch (kind) {
    case ScreenKind::kTitle:
    case ScreenKind::kSummary:
    case ScreenKind::kCategoryTable:
      return {TapAction::What::kKeys, {kKeyEnter}};
    case ScreenKind::kFinalMenu:
      // Up or Down onto the item (nothing when it is chosen already), ENTER.
      if (const int item = MenuItemAt(x_px, y_px)) {
        return {TapAction::What::kKeys, {0, item == 1 ? kScanUp : kScanDown, kKeyEnter}};
      }
      break;
    case ScreenKind::kQuestion:
      if (InCandidate(x_px, y_px)) return {TapAction::What::kClick, {}};
      break;
    default:
      break;
  }
  return {};
}

}  // namespace iq
