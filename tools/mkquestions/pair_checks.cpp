#include "pair_checks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace iq::mkq {
namespace {

constexpr std::array<std::string_view, 2> kLayout{"pair", "swap"};

bool IsLayout(std::string_view name) {
  return std::find(kLayout.begin(), kLayout.end(), name) != kLayout.end();
}

// Which part an attribute belongs to: a set and then the group beside it,
// or the first group and then the second (its names end in 2).
size_t PartOf(const Panel& panel, std::string_view name) {
  if (const auto set = SetAttribute(panel)) return name == *set ? 0 : 1;
  return name.ends_with('2') ? 1 : 0;
}

// The layout and part `keep` of `own`, with the other part of `other`.
Panel Combined(const Panel& own, size_t keep, const Panel& other) {
  Panel panel;
  for (const auto& [name, value] : own) {
    if (IsLayout(name) || PartOf(own, name) == keep) panel[name] = value;
  }
  for (const auto& [name, value] : other) {
    if (!IsLayout(name) && PartOf(other, name) != keep) panel[name] = value;
  }
  return panel;
}

bool SameLayout(const Panel& a, const Panel& b) {
  for (const std::string_view name : kLayout) {
    if (Get(a, name).value_or(0) != Get(b, name).value_or(0)) return false;
  }
  return SetAttribute(a) == SetAttribute(b);
}

std::string SideName(const Panel& panel, size_t part) {
  const bool first_side = (part == 0) != (Get(panel, "swap").value_or(0) == 1);
  const bool down =
      !SetAttribute(panel) && Get(panel, "pair").value_or(0) == CategoryIndex("pair", "above");
  if (down) return first_side ? "top" : "bottom";
  return first_side ? "left" : "right";
}

}  // namespace

std::vector<std::string> PairPlaceFaults(const std::vector<NamedPanel>& panels,
                                         const PairRoom& room) {
  std::vector<std::string> faults;
  for (const auto& [where, panel] : panels) {
    const auto parts = PanelParts(panel, room);
    if (!parts) continue;
    for (size_t part = 0; part < 2; ++part) {
      for (const auto& [other_where, other] : panels) {
        if (&other == &panel || !SameLayout(panel, other)) continue;
        std::string moved;
        try {
          const auto beside = PanelParts(Combined(panel, part, other), room);
          if (!beside || (*beside)[part].Commands() != (*parts)[part].Commands()) {
            moved = "stands elsewhere";
          }
        } catch (const std::exception& e) {
          moved = std::string("cannot be drawn (") + e.what() + ")";
        }
        if (moved.empty()) continue;
        faults.push_back(where + ": the " + SideName(panel, part) + " part " + moved +
                         " beside the other part of " + other_where);
        break;
      }
    }
  }
  return faults;
}

}  // namespace iq::mkq
