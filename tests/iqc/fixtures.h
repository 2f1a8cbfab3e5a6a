// Small question files for the renderer's tests, assembled from source.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "iqc/question_code.h"

namespace iq::iqc_test {

// A hole screen without a background (number 0) and one rectangle in answer
// cell 1 (screen pixels (403, 51)-(433, 71)); the right answer is `answer`.
inline std::string FixtureSource(int answer) {
  return "answer " + std::to_string(answer) +
         "\ncount 6\nlayout hole 0\ncell 9\nrect 10 10 40 30\nend\n";
}

inline std::vector<uint8_t> Assembled(const std::string& source) {
  const qcode::AssembleResult result = qcode::Assemble(source);
  if (!result.ok()) throw std::runtime_error("fixture does not assemble");
  return result.bytes;
}

// The rectangle's corners on the screen.
inline constexpr int kRectLeft = 403, kRectRight = 433, kRectTop = 51, kRectBottom = 71;

}  // namespace iq::iqc_test
