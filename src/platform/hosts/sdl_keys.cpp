#include "platform/hosts/sdl_keys.h"

#include <array>

#include "platform/console.h"

namespace iq {
namespace {

struct KeyRow {
  SDL_Scancode scancode;
  KeyBytes bytes;
};

constexpr KeyBytes Extended(uint8_t code) { return {true, code}; }
constexpr KeyBytes Byte(uint8_t code) { return {false, code}; }

// Keys that act the same whatever the modifiers.
constexpr std::array kCommandKeys = {
    KeyRow{SDL_SCANCODE_UP, Extended(kScanUp)},
    KeyRow{SDL_SCANCODE_DOWN, Extended(kScanDown)},
    KeyRow{SDL_SCANCODE_LEFT, Extended(kScanLeft)},
    KeyRow{SDL_SCANCODE_RIGHT, Extended(kScanRight)},
    KeyRow{SDL_SCANCODE_HOME, Extended(kScanHome)},
    KeyRow{SDL_SCANCODE_END, Extended(kScanEnd)},
    KeyRow{SDL_SCANCODE_PAGEUP, Extended(kScanPgUp)},
    KeyRow{SDL_SCANCODE_PAGEDOWN, Extended(kScanPgDn)},
    KeyRow{SDL_SCANCODE_INSERT, Extended(kScanIns)},
    KeyRow{SDL_SCANCODE_DELETE, Extended(kScanDel)},
    KeyRow{SDL_SCANCODE_F1, Extended(kScanF1 + 0)},
    KeyRow{SDL_SCANCODE_F2, Extended(kScanF1 + 1)},
    KeyRow{SDL_SCANCODE_F3, Extended(kScanF1 + 2)},
    KeyRow{SDL_SCANCODE_F4, Extended(kScanF1 + 3)},
    KeyRow{SDL_SCANCODE_F5, Extended(kScanF1 + 4)},
    KeyRow{SDL_SCANCODE_F6, Extended(kScanF1 + 5)},
    KeyRow{SDL_SCANCODE_F7, Extended(kScanF1 + 6)},
    KeyRow{SDL_SCANCODE_F8, Extended(kScanF1 + 7)},
    KeyRow{SDL_SCANCODE_F9, Extended(kScanF1 + 8)},
    KeyRow{SDL_SCANCODE_F10, Extended(kScanF1 + 9)},
    KeyRow{SDL_SCANCODE_RETURN, Byte(kKeyEnter)},
    KeyRow{SDL_SCANCODE_KP_ENTER, Byte(kKeyEnter)},
    KeyRow{SDL_SCANCODE_ESCAPE, Byte(kKeyEsc)},
    KeyRow{SDL_SCANCODE_BACKSPACE, Byte(8)},
};

// The keypad with NumLock off: the cursor block's keys. With NumLock on its
// digits arrive as text.
constexpr std::array kKeypadKeys = {
    KeyRow{SDL_SCANCODE_KP_8, Extended(kScanUp)},
    KeyRow{SDL_SCANCODE_KP_2, Extended(kScanDown)},
    KeyRow{SDL_SCANCODE_KP_4, Extended(kScanLeft)},
    KeyRow{SDL_SCANCODE_KP_6, Extended(kScanRight)},
    KeyRow{SDL_SCANCODE_KP_7, Extended(kScanHome)},
    KeyRow{SDL_SCANCODE_KP_1, Extended(kScanEnd)},
    KeyRow{SDL_SCANCODE_KP_9, Extended(kScanPgUp)},
    KeyRow{SDL_SCANCODE_KP_3, Extended(kScanPgDn)},
    KeyRow{SDL_SCANCODE_KP_0, Extended(kScanIns)},
    KeyRow{SDL_SCANCODE_KP_PERIOD, Extended(kScanDel)},
};

constexpr uint8_t kTab = 9;
constexpr uint8_t kScanShiftTab = 15;

template <std::size_t N>
std::optional<KeyBytes> Find(const std::array<KeyRow, N>& table, SDL_Scancode scancode) {
  for (const KeyRow& row : table) {
    if (row.scancode == scancode) return row.bytes;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyBytes> TranslateKeyDown(SDL_Scancode scancode, uint16_t modifiers) {
  if (IsFullscreenToggle(scancode, modifiers)) return std::nullopt;
  if (scancode == SDL_SCANCODE_TAB) {
    return (modifiers & KMOD_SHIFT) != 0 ? Extended(kScanShiftTab) : Byte(kTab);
  }
  if ((modifiers & KMOD_NUM) == 0) {
    if (const auto keypad = Find(kKeypadKeys, scancode)) return keypad;
  }
  return Find(kCommandKeys, scancode);
}

bool IsFullscreenToggle(SDL_Scancode scancode, uint16_t modifiers) {
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  return scancode == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT) != 0);
}

std::vector<uint8_t> TranslateText(std::string_view utf8) {
  constexpr unsigned char kFirstPrintable = 32;
  constexpr unsigned char kLastPrintable = 126;
  std::vector<uint8_t> bytes;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of a multi-byte character are all 0x80 and above: dropped here.
    if (byte >= kFirstPrintable && byte <= kLastPrintable) bytes.push_back(byte);
  }
  return bytes;
}

}  // namespace iq
