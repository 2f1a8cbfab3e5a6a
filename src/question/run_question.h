#pragma once

namespace iq {

// Opens the question file named by state.questionNumberText + ".iqc" on the
// question channel (left open), draws the question, runs the answer
// selection and scores the answer.
void RunQuestion();

}  // namespace iq
