#include "solver.h"

#include <stdexcept>

#include "rules.h"

namespace iq::mkq {
namespace {

size_t EmptyPosition(const Matrix& context) {
  size_t empty = context.size();
  for (size_t i = 0; i < context.size(); ++i) {
    if (context[i].has_value()) continue;
    if (empty != context.size()) throw std::invalid_argument("more than one empty position");
    empty = i;
  }
  if (empty == context.size()) throw std::invalid_argument("no empty position");
  return empty;
}

// The attributes that every picture of the context has.
std::vector<std::string> ContextAttributes(const Matrix& context) {
  std::map<std::string, int> seen;
  int pictures = 0;
  for (const std::optional<Panel>& panel : context) {
    if (!panel) continue;
    ++pictures;
    for (const auto& entry : *panel) ++seen[entry.first];
  }
  std::vector<std::string> names;
  for (const auto& [name, times] : seen) {
    if (times != pictures)
      throw std::invalid_argument("attribute missing in some picture: " + name);
    names.push_back(name);
  }
  return names;
}

bool Completes(const Matrix& context, size_t empty, const std::string& attr, int value) {
  const AttrKind kind = Attribute(attr).kind;
  Grid grid{};
  for (size_t i = 0; i < grid.size(); ++i) {
    grid[i] = i == empty ? value : context[i]->at(attr);
  }
  return !RulesThatHold(grid, kind).empty();
}

std::vector<int> Domain(const AttrInfo& attr) {
  std::vector<int> values;
  switch (attr.kind) {
    case AttrKind::kCategory:
      for (int v = 0; v < static_cast<int>(attr.names.size()); ++v) values.push_back(v);
      break;
    case AttrKind::kCycle:
      for (int v = 0; v < 8; ++v) values.push_back(v);
      break;
    case AttrKind::kSet:
      for (int v = 0; v < 1 << attr.names.size(); ++v) values.push_back(v);
      break;
    case AttrKind::kNumber:
      // Wider than what can be drawn, so that a rule pointing outside the
      // drawable range still shows up as a prediction.
      for (int v = -20; v <= 40; ++v) values.push_back(v);
      break;
  }
  return values;
}

bool Consistent(const Matrix& context, size_t empty, const std::vector<std::string>& attrs,
                const Panel& candidate) {
  if (candidate.size() != attrs.size()) return false;
  for (const std::string& attr : attrs) {
    const std::optional<int> value = Get(candidate, attr);
    if (!value || !Completes(context, empty, attr, *value)) return false;
  }
  return true;
}

}  // namespace

Solution Solve(const Matrix& context, const std::vector<Panel>& candidates) {
  const size_t empty = EmptyPosition(context);
  const std::vector<std::string> attrs = ContextAttributes(context);
  Solution solution;
  for (const std::string& attr : attrs) {
    std::vector<int>& predicted = solution.predictions[attr];
    for (const int value : Domain(Attribute(attr))) {
      if (Completes(context, empty, attr, value)) predicted.push_back(value);
    }
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (Consistent(context, empty, attrs, candidates[i])) {
      solution.consistent.push_back(static_cast<int>(i));
    }
  }
  return solution;
}

}  // namespace iq::mkq
