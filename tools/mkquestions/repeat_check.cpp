#include "repeat_check.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace iq::mkq {

std::string AttributeKind(const std::string& name) {
  return !name.empty() && name.back() == '2' ? name.substr(0, name.size() - 1) : name;
}

namespace {

// The values of one attribute in the nine pictures, the empty position's
// being the right answer's.
using Sequence = std::array<std::optional<int>, 9>;

bool Changes(const Sequence& values) {
  return std::any_of(values.begin(), values.end(),
                     [&](const std::optional<int>& v) { return v != values[0]; });
}

}  // namespace

std::vector<std::string> RepeatedSequences(const std::vector<MatrixItem>& items) {
  // (kind, empty position, values) -> the first item that shows them, and
  // its attribute's name.
  std::map<std::tuple<std::string, int, Sequence>, std::pair<int, std::string>> first_shown;
  std::vector<std::string> faults;
  for (const MatrixItem& item : items) {
    std::set<std::string> names;
    for (const Panel& panel : item.panels) {
      for (const auto& entry : panel) names.insert(entry.first);
    }
    for (const std::string& name : names) {
      Sequence values;
      for (size_t p = 0; p < 9; ++p) values[p] = Get(item.panels[p], name);
      if (!Changes(values)) continue;
      const auto key = std::make_tuple(AttributeKind(name), item.empty, values);
      const auto [at, inserted] = first_shown.try_emplace(key, item.number, name);
      if (inserted) continue;
      faults.push_back("items " + std::to_string(at->second.first) + " and " +
                       std::to_string(item.number) + " show the same " + AttributeKind(name) +
                       " sequence (" + at->second.second + ", " + name +
                       ") around the same empty position with the same answer");
    }
  }
  return faults;
}

}  // namespace iq::mkq
