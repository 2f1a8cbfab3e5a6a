#include "question/read_code.h"

#include "formats/question_code.h"
#include "frame/program_state.h"
#include "platform/files.h"

namespace iq {

void ReadCode() { state.lastCode = DeliveredCode(QuestionChannel().ReadByte()); }

}  // namespace iq
