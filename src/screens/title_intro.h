// The two screens that open every run: the title with the picture of
// "OBR1.OBR" drawn while it is read, and the intro with its instructions and
// the picture of "OBR2.OBR" (the age entry below them is the program's next
// step, program/opening.h).
#pragma once

namespace iq {

// Title screen with the picture of "OBR1.OBR", its wait for a key, the wipe.
void ShowTitleAndWipe();
// Intro screen: panel, instructions, credit and the picture of "OBR2.OBR".
void ShowIntroText();

// The credit lines: the title's in the triplex font (plain ASCII), the
// intro's in UTF-8 for OutTextCz.
inline constexpr const char* kTitleCredit = "IQ test 2026";
inline constexpr const char* kIntroCredit = "Počítačový IQ test, 2026";

}  // namespace iq
