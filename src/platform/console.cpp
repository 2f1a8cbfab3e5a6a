// The console: keyboard reads from the machine's key buffer, and the text
// screen the program returns to at its end.
#include "platform/console.h"

#include "platform/costs.h"
#include "platform/machine.h"
#include "platform/machine_state.h"

namespace iq {

bool KeyPressed() {
  ChargePoll(cost::kKeyPoll_us);
  return !TheMachine().keys.Empty();
}

uint8_t ReadKey() {
  ChargePoll(cost::kKeyPoll_us);
  while (TheMachine().keys.Empty()) ChargePoll(cost::kKeyPoll_us);
  return TheMachine().keys.Read();
}

void TextMode(int) {
  Charge(cost::kCallOverhead_us);
  TheMachine().text_mode = true;
  CurrentHost().TextModeEntered();
}

void ClrScr() { Charge(cost::kCallOverhead_us); }

}  // namespace iq
