#pragma once

namespace iq {

// The age panel below the intro text; sets state.age and state.ageText.
void AgeEntry();

}  // namespace iq
