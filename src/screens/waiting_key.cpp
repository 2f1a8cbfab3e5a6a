#include "screens/waiting_key.h"

#include "frame/program_state.h"
#include "platform/console.h"

namespace iq {

void DiscardWaitingKeyIntoLastKey() {
  if (KeyPressed()) state.lastKey = ReadKey();
}

void DiscardWaitingKeyClearingLastKey() {
  if (KeyPressed()) ReadKey();
  state.lastKey = 0;
}

}  // namespace iq
