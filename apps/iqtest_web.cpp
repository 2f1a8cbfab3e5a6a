// iqtest in a browser tab: the same program on the web host. The page
// (web/index.html) loads this module with the data files in the current
// directory of its file system, feeds it input and shows how it ended.
#include <emscripten.h>

#include "frame/main_program.h"
#include "frame/program_state.h"
#include "platform/hosts/web_host.h"

// For the page's read-only view (the browser test, the measurements): the
// number of the question being asked, 0 before the first.
extern "C" EMSCRIPTEN_KEEPALIVE int iq_web_question_number() { return iq::state.questionNumber; }

int main() {
  iq::WebHost host;
  const int exit_code = iq::RunProgram(host);
  host.ProgramEnded(exit_code);
  return exit_code;
}
