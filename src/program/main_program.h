// The program's entry point, shared by every host: runs the whole program
// (any number of test runs) on `host` in the current directory and returns
// its exit code. Messages of a failed end go to stdout or stderr as the
// period program wrote them.
#pragma once

#include "platform/host.h"

namespace iq {

int RunProgram(Host& host);

// One run of the test: graphics start, title, intro, age, sixty questions,
// results and menu. Sets keepRunning to 0 when the menu returns item 2.
void RunTest();

}  // namespace iq
