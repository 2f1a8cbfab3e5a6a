#pragma once

namespace iq {

// Reads the next byte of the question channel, maps a stored 227 to 27 and
// leaves it in state.lastCode.
void ReadCode();

}  // namespace iq
