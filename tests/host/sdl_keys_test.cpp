// The window host's key translation: scan codes to the period's key bytes,
// the fullscreen toggle, and typed text.
#include "platform/hosts/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace iq {
namespace {

struct KeyCase {
  SDL_Scancode scancode;
  uint16_t modifiers;
  std::optional<KeyBytes> expected;
};

constexpr KeyBytes Ext(uint8_t code) { return {true, code}; }
constexpr KeyBytes Byte(uint8_t code) { return {false, code}; }

TEST(TranslateKeyDown, CommandsByScanCode) {
  const uint16_t num = KMOD_NUM;
  const KeyCase cases[] = {
      {SDL_SCANCODE_UP, 0, Ext(72)},
      {SDL_SCANCODE_DOWN, 0, Ext(80)},
      {SDL_SCANCODE_LEFT, 0, Ext(75)},
      {SDL_SCANCODE_RIGHT, 0, Ext(77)},
      {SDL_SCANCODE_HOME, 0, Ext(71)},
      {SDL_SCANCODE_END, 0, Ext(79)},
      {SDL_SCANCODE_PAGEUP, 0, Ext(73)},
      {SDL_SCANCODE_PAGEDOWN, 0, Ext(81)},
      {SDL_SCANCODE_INSERT, 0, Ext(82)},
      {SDL_SCANCODE_DELETE, 0, Ext(83)},
      {SDL_SCANCODE_F1, 0, Ext(59)},
      {SDL_SCANCODE_F5, 0, Ext(63)},
      {SDL_SCANCODE_F10, 0, Ext(68)},
      {SDL_SCANCODE_F12, 0, std::nullopt},  // not delivered by the period keyboard
      {SDL_SCANCODE_RETURN, 0, Byte(13)},
      {SDL_SCANCODE_KP_ENTER, num, Byte(13)},
      {SDL_SCANCODE_ESCAPE, 0, Byte(27)},
      {SDL_SCANCODE_BACKSPACE, 0, Byte(8)},
      {SDL_SCANCODE_TAB, 0, Byte(9)},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, Ext(15)},
      {SDL_SCANCODE_UP, num | KMOD_LSHIFT, Ext(72)},  // modifiers do not change the arrows
      // Keypad, NumLock off: the cursor block.
      {SDL_SCANCODE_KP_8, 0, Ext(72)},
      {SDL_SCANCODE_KP_2, 0, Ext(80)},
      {SDL_SCANCODE_KP_4, 0, Ext(75)},
      {SDL_SCANCODE_KP_6, 0, Ext(77)},
      {SDL_SCANCODE_KP_7, 0, Ext(71)},
      {SDL_SCANCODE_KP_1, 0, Ext(79)},
      {SDL_SCANCODE_KP_9, 0, Ext(73)},
      {SDL_SCANCODE_KP_3, 0, Ext(81)},
      {SDL_SCANCODE_KP_0, 0, Ext(82)},
      {SDL_SCANCODE_KP_PERIOD, 0, Ext(83)},
      // Keypad, NumLock on: digits come as text.
      {SDL_SCANCODE_KP_8, num, std::nullopt},
      {SDL_SCANCODE_KP_PERIOD, num, std::nullopt},
      // Printable keys come as text; fullscreen keys never reach the program.
      {SDL_SCANCODE_A, 0, std::nullopt},
      {SDL_SCANCODE_SPACE, 0, std::nullopt},
      {SDL_SCANCODE_RETURN, KMOD_LALT, std::nullopt},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, std::nullopt},
      {SDL_SCANCODE_F11, 0, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(TranslateKeyDown(c.scancode, c.modifiers), c.expected)
        << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers;
  }
}

TEST(IsFullscreenToggle, AltEnterAndF11Only) {
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_NUM));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_KP_ENTER, KMOD_LALT));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_F11, 0));
  EXPECT_TRUE(IsFullscreenToggle(SDL_SCANCODE_F11, KMOD_LSHIFT));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_RETURN, 0));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(IsFullscreenToggle(SDL_SCANCODE_F10, KMOD_LALT));
}

TEST(TranslateText, PrintableAsciiOnly) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"a", "a"},
      {"N", "N"},
      {" ", " "},
      {"~", "~"},          // 126, the last one
      {"aN5 .", "aN5 ."},  // several characters in one event
      {"\x7f", ""},        // DEL is no character
      {"\x1b", ""},        // control characters come by scan code
      {"\xc4\x8d", ""},    // a Czech letter has no key byte
      {"a\xc4\x8d"
       "b\xe2\x82\xac",
       "ab"},  // mixed: only the ASCII survives
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = TranslateText(c.utf8);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.expected) << c.utf8;
  }
}

}  // namespace
}  // namespace iq
