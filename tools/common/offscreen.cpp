#include "common/offscreen.h"

#include <iostream>

#include "platform/graphics.h"
#include "program/start_graphics.h"

namespace iq {

bool StartOffscreenGraphics(const std::string& data_dir, const char* tool) {
  if (StartGraphics(data_dir)) return true;
  std::cerr << tool << ": graphics did not start (is " << data_dir << "/" << kDriverFileName
            << " there?)\n";
  return false;
}

}  // namespace iq
