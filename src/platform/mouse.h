// The program's five wrappers of the mouse driver (interrupt 33h, functions
// 1, 2 and 3). The driver keeps a visibility count, -1 (hidden) at start:
// show raises it up to 0 (visible at 0), hide lowers it. Each of the last
// three asks the driver anew. Without a mouse: no buttons, position stays.
// Every call charges a driver call of virtual time (costs.h).
#pragma once

#include <cstdint>

namespace iq {

void MouseShow();
void MouseHide();
uint16_t MouseButtons();
int16_t MouseX();
int16_t MouseY();

}  // namespace iq
