#include "question/read_code.h"

#include "formats/question_code.h"
#include "platform/files.h"
#include "state/program_state.h"

namespace iq {

void ReadCode() { state.lastCode = DeliveredCode(QuestionChannel().ReadByte()); }

}  // namespace iq
