#pragma once

#include <string>

namespace iq {

// Title screen with the picture of "OBR1.OBR", wipe, intro, age entry.
void ShowTitleScreen();
// Intro screen with the picture of "OBR2.OBR", then AgeEntry.
void ShowIntroScreen();

}  // namespace iq
