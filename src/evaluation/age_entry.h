#pragma once

#include <cstdint>
#include <string>

namespace iq {

// The age panel below the intro text; sets state.age and state.ageText.
void AgeEntry();

// One key byte's step of the age: half years up to 14, whole years above,
// limited to 8.0..150.0. Bytes other than 72 (up) and 80 (down) change nothing.
double StepAge(double age, uint8_t key);

// The age in width 3 with one decimal: "8.0", "13.5", "150.0".
std::string AgeText(double age);

}  // namespace iq
