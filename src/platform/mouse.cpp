// The mouse driver's five calls, on the machine's pointer state.
#include "platform/mouse.h"

#include "platform/costs.h"
#include "platform/machine.h"
#include "platform/machine_state.h"

namespace iq {
namespace {

// A driver call that shows or hides the pointer: a poll that reads nothing,
// so the host does not wait there for input.
void ChargePointerCall() {
  VirtualClock& clock = TheMachine().clock;
  clock.now_us += cost::kMouseCall_us;
  clock.work |= kPollWork;
  HandOver(true, clock.now_us, false);
}

// A driver call that reads the pointer: a poll, after which the host may
// have moved it. Without a mouse there is nothing to read.
const PointerState* AskDriver() {
  ChargePoll(cost::kMouseCall_us);
  const Machine& machine = TheMachine();
  return machine.mouse_present ? &machine.pointer : nullptr;
}

}  // namespace

void MouseShow() {
  ChargePointerCall();
  PointerState& pointer = TheMachine().pointer;
  if (pointer.visibility < 0) ++pointer.visibility;
}

void MouseHide() {
  ChargePointerCall();
  --TheMachine().pointer.visibility;
}

uint16_t MouseButtons() {
  const PointerState* pointer = AskDriver();
  return pointer ? pointer->buttons : 0;
}

int16_t MouseX() {
  const PointerState* pointer = AskDriver();
  return pointer ? static_cast<int16_t>(pointer->x) : 0;
}

int16_t MouseY() {
  const PointerState* pointer = AskDriver();
  return pointer ? static_cast<int16_t>(pointer->y) : 0;
}

}  // namespace iq
