// How the window host turns SDL key events into the key bytes of the period
// keyboard: commands by scan code (arrows and the like as 0 + scan code,
// ENTER, ESC, Backspace, Tab as their bytes), printable characters from text
// input so that letters follow the user's layout.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace iq {

struct KeyBytes {
  bool extended = false;  // delivered as 0, then `code`
  uint8_t code = 0;
  bool operator==(const KeyBytes&) const = default;
};

// What a key press delivers, if anything. Printable characters come from
// text input instead and give nothing here. `modifiers` is SDL's key mod
// mask (KMOD_NUM decides what the keypad digits do).
std::optional<KeyBytes> TranslateKeyDown(SDL_Scancode scancode, uint16_t modifiers);

// Alt+Enter and F11 toggle fullscreen; the program never sees them.
bool IsFullscreenToggle(SDL_Scancode scancode, uint16_t modifiers);

// The key bytes of typed text (UTF-8): ASCII 32..126 as themselves; any
// other character has no key byte and is dropped.
std::vector<uint8_t> TranslateText(std::string_view utf8);

}  // namespace iq
