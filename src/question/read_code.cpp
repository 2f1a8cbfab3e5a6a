#include "question/read_code.h"

#include "frame/program_state.h"
#include "platform/input.h"

namespace iq {

void ReadCode() {
  const uint8_t byte = QuestionChannel().ReadByte();
  state.lastCode = byte == kStoredEscape ? kReadEscape : byte;
}

}  // namespace iq
