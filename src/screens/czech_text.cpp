// Accented text in the 8 x 8 bitmap font, which has no Czech letters: each
// of the thirteen accented lower-case letters is drawn as its base letter
// with the accent added as short strokes above it.
#include "screens/czech_text.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"

namespace iq {
namespace {

enum class Accent { kRing, kAcute, kCaron };

struct AccentedLetter {
  unsigned char byte;  // Kamenicky
  char base;
  Accent accent;
};

// Tested at each position in this order.
constexpr std::array<AccentedLetter, 13> kAccentedLetters = {{
    {150, 'u', Accent::kRing},   // ů
    {152, 'y', Accent::kAcute},  // ý
    {160, 'a', Accent::kAcute},  // á
    {161, 'i', Accent::kAcute},  // í
    {162, 'o', Accent::kAcute},  // ó
    {163, 'u', Accent::kAcute},  // ú
    {130, 'e', Accent::kAcute},  // é
    {145, 'z', Accent::kCaron},  // ž
    {168, 's', Accent::kCaron},  // š
    {135, 'c', Accent::kCaron},  // č
    {164, 'n', Accent::kCaron},  // ň
    {169, 'r', Accent::kCaron},  // ř
    {136, 'e', Accent::kCaron},  // ě
}};

constexpr int kCharWidth_px = 8;

// c is x + 8 * i for the character at position i (from 1); c - 5 is the
// fourth pixel column of its cell.
void DrawAccent(Accent accent, int c, int y) {
  switch (accent) {
    case Accent::kRing:
      Circle(c - 5, y, 1);
      break;
    case Accent::kAcute:
      Line(c - 4, y, c - 5, y + 1);
      Line(c - 5, y, c - 6, y + 1);
      break;
    case Accent::kCaron:
      Line(c - 6, y, c - 5, y + 1);
      Line(c - 5, y + 1, c - 4, y);
      Line(c - 7, y, c - 6, y + 1);
      Line(c - 6, y + 1, c - 5, y);
      break;
  }
}

// The strokes reach seven pixels left of c and one row below y. Where that
// leaves the int range the letter lies far off any screen, and its strokes
// are left out rather than computed with an overflow.
bool StrokesFit(int64_t c, int y) { return c - 7 >= INT_MIN && c <= INT_MAX && y < INT_MAX; }

}  // namespace

void OutTextCz(int x, int y, const std::string& text) {
  std::string copy = text;
  for (std::size_t i = 1; i <= copy.size(); ++i) {
    char& ch = copy[i - 1];
    for (const AccentedLetter& letter : kAccentedLetters) {
      if (static_cast<unsigned char>(ch) != letter.byte) continue;
      ch = letter.base;
      const int64_t c = int64_t{x} + kCharWidth_px * static_cast<int64_t>(i);
      if (StrokesFit(c, y)) DrawAccent(letter.accent, static_cast<int>(c), y);
    }
  }
  OutTextXY(x, y, copy);
}

}  // namespace iq
