// The opening of every run: the title screen, the intro screen and the age
// entry below its text, in that order.
#pragma once

namespace iq {

// Title screen with the picture of "OBR1.OBR", wipe, then ShowIntroScreen.
void ShowTitleScreen();
// Intro screen with the picture of "OBR2.OBR", then AgeEntry.
void ShowIntroScreen();

}  // namespace iq
