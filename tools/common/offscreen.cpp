#include "common/offscreen.h"

#include <cstdint>
#include <iostream>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace iq {

std::optional<DataAndOutput> ParseDataAndOutput(int argc, char** argv) {
  if (argc % 2 == 0) return std::nullopt;
  DataAndOutput args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--data") {
      args.data_dir = argv[i + 1];
    } else if (option == "-o") {
      args.out = argv[i + 1];
    } else {
      return std::nullopt;
    }
  }
  if (args.data_dir.empty() || args.out.empty()) return std::nullopt;
  return args;
}

bool StartOffscreenGraphics(HeadlessHost& host, const std::string& data_dir, const char* tool) {
  constexpr int16_t kMode640x350 = 1;
  UseHost(&host);
  ResetMachine();
  int16_t driver = kVga;
  int16_t mode = kMode640x350;
  InitGraph(driver, mode, data_dir);
  if (GraphicsActive()) return true;
  std::cerr << tool << ": graphics did not start (is " << data_dir << "/" << kDriverFileName
            << " there?)\n";
  return false;
}

}  // namespace iq
