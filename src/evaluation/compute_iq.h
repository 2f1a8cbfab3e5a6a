#pragma once

namespace iq {

// Reads "tabvys.iqc" at the row of the score and the column of the age and
// sets AgeColumn, tableValue, iq, iqText, errorsText and correctText.
void ComputeIq();

}  // namespace iq
