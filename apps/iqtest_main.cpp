// iqtest: the program in a window.
#include <cstdio>
#include <optional>

#include "frame/main_program.h"
#include "platform/hosts/sdl_host.h"

int main() {
  std::optional<iq::SdlHost> host;
  try {
    host.emplace();
  } catch (const iq::WindowHostError& error) {
    std::fprintf(stderr, "iqtest: cannot open the window: %s\n", error.what());
    return 1;
  }
  return iq::RunProgram(*host);
}
