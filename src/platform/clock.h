// The clock: the time of day and the busy loop, by their period names. Both
// run on the machine's virtual clock (machine.h).
#pragma once

#include <cstdint>

namespace iq {

// Time of day, from the host's starting time plus the virtual time elapsed.
void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);

// A busy loop of `decrements` counter decrements, charged as virtual time.
void BusyWait(int decrements);

}  // namespace iq
