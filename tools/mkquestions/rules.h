// The vocabulary of matrix rules: how the nine values of one attribute may
// be laid out over the 3 x 3 matrix. The solver knows these rules and
// nothing else about an item.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "attributes.h"

namespace iq::mkq {

// The nine values of one attribute, row by row (index = markedCell - 1).
using Grid = std::array<int, 9>;

struct Rule {
  std::string_view name;
  // Whether the rule applies to an attribute of that kind.
  bool (*applies)(AttrKind kind);
  // Whether the nine values follow the rule.
  bool (*holds)(const Grid& grid, AttrKind kind);
};

const std::vector<Rule>& Rules();
// The rule of that name; throws for an unknown one.
const Rule& FindRule(std::string_view name);

// The names of the rules that the nine values of an attribute follow.
std::vector<std::string_view> RulesThatHold(const Grid& grid, AttrKind kind);

}  // namespace iq::mkq
