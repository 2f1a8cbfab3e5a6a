#pragma once

#include <cstdint>

namespace iq {

// Summary, category table and final menu; leaves state.menuChoice.
void ShowResults();

// The category 1..11 of an IQ by its band: 1 for 141 and above, ... 11 for
// 20 and below.
int16_t IqCategoryOf(int iq);

}  // namespace iq
