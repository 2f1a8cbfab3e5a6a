// The two renditions of every screen: in colour on EGA and VGA
// (colorDisplay 1), in black and white, with only 0 and 15, on the others.
#pragma once

#include "platform/graphics.h"
#include "state/program_state.h"

namespace iq {

inline bool IsColourDisplay() { return state.colorDisplay == 1; }

// `colour` in colour, white in black and white: texts, lines and dots.
inline Colour ColourOrWhite(Colour colour) { return IsColourDisplay() ? colour : kWhite; }

// `colour` in colour, black in black and white: the screen's background.
inline Colour ColourOrBlack(Colour colour) { return IsColourDisplay() ? colour : kBlack; }

}  // namespace iq
