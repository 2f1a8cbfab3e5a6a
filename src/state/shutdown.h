// The end of the program after the final menu's second item or the quit
// dialog's A: graphics closed, 80 x 25 text mode, screen cleared, exit code 0.
#pragma once

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/program_end.h"

namespace iq {

[[noreturn]] inline void Shutdown() {
  CloseGraph();
  TextMode(2);
  ClrScr();
  EndProgram(0);
}

}  // namespace iq
