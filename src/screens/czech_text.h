#pragma once

#include <string>

namespace iq {

// Draws `text` (Kamenicky bytes) with OutTextXY at (x, y), the thirteen
// accented lower-case letters replaced by their base letters and their
// accents added as strokes above them, all strokes before the text.
void OutTextCz(int x, int y, const std::string& text);

}  // namespace iq
