#include "screens/waiting_key.h"

#include "platform/console.h"
#include "state/program_state.h"

namespace iq {

void DiscardWaitingKeyIntoLastKey() {
  if (KeyPressed()) state.lastKey = ReadKey();
}

void DiscardWaitingKeyClearingLastKey() {
  if (KeyPressed()) ReadKey();
  state.lastKey = 0;
}

}  // namespace iq
