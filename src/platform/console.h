// The console: the keyboard and the text screen, by their period names. Every
// call charges virtual time (costs.h) and gives the host a chance to run.
#pragma once

#include <cstdint>

namespace iq {

// Keyboard. ReadKey never blocks forever: it waits (letting virtual time run)
// until a byte arrives. Extended keys arrive as 0 and then the scan code.
bool KeyPressed();
uint8_t ReadKey();

// Scan codes of the extended keys.
enum ScanCode : uint8_t {
  kScanF1 = 59,  // F1..F10 are 59..68
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyEsc = 27;

// Text screen. TextMode(2) is the 80 x 25 black-and-white mode.
void TextMode(int mode);
void ClrScr();

}  // namespace iq
