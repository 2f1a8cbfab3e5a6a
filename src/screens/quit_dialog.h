#pragma once

namespace iq {

// The ESC dialog "Opravdu skončit ? ": A or a ends the program (Shutdown),
// N or n restores the screen under it and returns with lastKey = 0.
void ConfirmQuit();

}  // namespace iq
