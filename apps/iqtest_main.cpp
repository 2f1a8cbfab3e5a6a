// iqtest: the program in a window.
#include <cstdio>
#include <optional>

#include "platform/hosts/sdl_host.h"
#include "platform/program_end.h"
#include "program/main_program.h"

// Constructed before every other static object of the program.
[[maybe_unused]] const iq::HeapExhaustionEnds heap_exhaustion_ends
    __attribute__((init_priority(101)));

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
