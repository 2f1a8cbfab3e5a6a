// What a page around the program needs to know of it: what the screen shows,
// in Czech words for assistive technology and for the end page, and what a
// tap on the picture means on each screen, as the keys or the click the
// screen reads. Nothing here changes the program; it reads its state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_kind.h"

namespace iq {

// What the screen of `kind` shows, in words, from the program's state; empty
// for kNone and kBusy (the page keeps what it said before).
std::string ScreenWords(ScreenKind kind);

// The result of the run, in words: IQ, category, right answers and age.
// Meaningful once the summary has been shown (ComputeIq has run).
std::string ResultWords();

// What a tap at picture pixel (x, y) does.
struct TapAction {
  enum class What { kNothing, kKeys, kClick };
  What what = What::kNothing;
  std::vector<uint8_t> keys;  // kKeys: the key bytes, in order (0 before a scan code)
  bool operator==(const TapAction&) const = default;
};

// The title and the first two result screens take a tap as ENTER; the final
// menu a tap on an item's row as the keys that choose and confirm it; a
// question a tap inside a candidate's area (of the answer selection's pointer
// tests) as a click there. Everything else, and every other screen, ignores
// taps.
TapAction TapOn(ScreenKind kind, int x_px, int y_px);

}  // namespace iq
