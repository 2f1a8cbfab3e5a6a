#include "common/offscreen.h"

#include <cstdint>
#include <iostream>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace iq {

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
