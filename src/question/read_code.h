#pragma once

#include <cstdint>

namespace iq {

// A stored 227 is delivered as 27, so 227 cannot be expressed in a file.
inline constexpr uint8_t kStoredEscape = 227;
inline constexpr uint8_t kReadEscape = 27;

// Reads the next byte of the question channel (the question file, or the
// score table while it is read), maps a stored 227 to 27 and leaves it in
// state.lastCode. Past the physical end every read yields 26.
void ReadCode();

}  // namespace iq
