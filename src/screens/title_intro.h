// The two screens that open every run: the title with the picture of
// "OBR1.OBR" drawn while it is read, and the intro with its instructions,
// the picture of "OBR2.OBR" and the age entry below them.
#pragma once

namespace iq {

// Title screen with the picture of "OBR1.OBR", wipe, intro, age entry.
void ShowTitleScreen();
// Intro screen with the picture of "OBR2.OBR", then AgeEntry.
void ShowIntroScreen();

// The credit lines: the title's in the triplex font (plain ASCII), the
// intro's in UTF-8 for OutTextCz.
inline constexpr const char* kTitleCredit = "IQ test 2026";
inline constexpr const char* kIntroCredit = "Počítačový IQ test, 2026";

}  // namespace iq
