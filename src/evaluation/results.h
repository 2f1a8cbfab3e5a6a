#pragma once

namespace iq {

// Summary, category table and final menu; leaves state.menuChoice.
void ShowResults();

}  // namespace iq
