#include "platform/program_end.h"

#include <cstdio>

namespace iq {

void EndProgram(int code) { throw ProgramEnd{code, "", ProgramEnd::Stream::kNone}; }

void RuntimeError(int number, const std::string& location) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number % 1000);
  throw ProgramEnd{number, "Runtime error " + std::string(digits) + " at " + location + ".",
                   ProgramEnd::Stream::kStderr};
}

}  // namespace iq
