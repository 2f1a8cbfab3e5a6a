// iqtest in a browser tab: the same program on the web host. The page
// (web/index.html) loads this module with the data files in the current
// directory of its file system, feeds it input and shows how it ended.
#include "frame/main_program.h"
#include "platform/hosts/web_host.h"

int main() {
  iq::WebHost host;
  const int exit_code = iq::RunProgram(host);
  host.ProgramEnded(exit_code);
  return exit_code;
}
