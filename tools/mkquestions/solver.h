// The matrix solver: it sees the eight pictures around the empty position
// and the candidates, as panels, and knows the rule vocabulary (rules.h).
// A candidate is consistent when, put into the empty position, every
// attribute of the completed matrix follows at least one rule.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "attributes.h"

namespace iq::mkq {

// The nine positions row by row; the empty one holds nothing.
using Matrix = std::array<std::optional<Panel>, 9>;

struct Solution {
  // Indices (0-based) of the consistent candidates.
  std::vector<int> consistent;
  // For each attribute of the context, every value that would let some rule
  // hold, whatever the candidates offer.
  std::map<std::string, std::vector<int>> predictions;
};

Solution Solve(const Matrix& context, const std::vector<Panel>& candidates);

}  // namespace iq::mkq
