#pragma once

namespace iq {

// Layout 2: the 3 x 3 matrix screen; reads markedCell with ReadCode.
void MatrixPicture();
// Layout 1: the hole screen; reads the background number with ReadCode.
void HolePicture();

}  // namespace iq
