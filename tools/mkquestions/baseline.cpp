#include "baseline.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

namespace iq::mkq {
namespace {

// The features a candidate is judged by: (attribute, element) -> value.
std::vector<std::pair<std::string, int>> Features(const Panel& panel) {
  std::vector<std::pair<std::string, int>> features;
  for (const auto& [name, value] : panel) {
    const AttrInfo& attr = Attribute(name);
    if (attr.kind != AttrKind::kSet) {
      features.emplace_back(name, value);
      continue;
    }
    for (size_t bit = 0; bit < attr.names.size(); ++bit) {
      features.emplace_back(name + "." + std::string(attr.names[bit]), value >> bit & 1);
    }
  }
  return features;
}

int Shared(const Panel& a, const Panel& b) {
  const auto fa = Features(a);
  const auto fb = Features(b);
  int shared = 0;
  for (const auto& feature : fa) {
    shared += static_cast<int>(std::count(fb.begin(), fb.end(), feature));
  }
  return shared;
}

bool HasForeignValue(const Matrix& context, const Panel& candidate) {
  return std::any_of(candidate.begin(), candidate.end(), [&](const auto& entry) {
    return !SeenInMatrix(context, entry.first, entry.second);
  });
}

// The indices of the candidates that `dropped` keeps.
template <typename Dropped>
std::vector<int> Keep(const std::vector<Panel>& candidates, Dropped dropped) {
  std::vector<int> kept;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!dropped(candidates[i])) kept.push_back(static_cast<int>(i));
  }
  return kept;
}

// Drops copies and candidates with something unseen; when nothing is left,
// only the latter. Leaves nothing when every candidate has something unseen.
template <typename Unseen>
BaselinePick EliminateOrNothing(const Matrix& context, const std::vector<Panel>& candidates,
                                Unseen unseen) {
  const auto unseen_or_copy = [&](const Panel& c) {
    return unseen(c) || CopiesAPicture(context, c);
  };
  BaselinePick pick{Keep(candidates, unseen_or_copy)};
  if (pick.best.empty()) pick.best = Keep(candidates, unseen);
  return pick;
}

BaselinePick Blind(const std::vector<Panel>& candidates) {
  return {Keep(candidates, [](const Panel&) { return false; })};
}

// As EliminateOrNothing, but a blind pick when nothing is left.
template <typename Unseen>
BaselinePick Eliminate(const Matrix& context, const std::vector<Panel>& candidates, Unseen unseen) {
  BaselinePick pick = EliminateOrNothing(context, candidates, unseen);
  return pick.best.empty() ? Blind(candidates) : pick;
}

// The attributes that say how the parts of a picture stand, not what they
// are; and the names of the two sides for each kind of pair (a set stands
// beside its group).
bool IsLayout(const std::string& name) { return name == "pair" || name == "swap"; }

// The attributes that say what a figure looks like, not how many there are,
// where they stand or which way they point (names without the second
// group's suffix).
bool IsLook(const std::string& name) {
  return name == "shape" || name == "sides" || name == "size" || name == "shade" ||
         Attribute(name).kind == AttrKind::kSet;
}

const std::array<std::array<const char*, 2>, 3> kSides{{
    {"left", "right"},
    {"outer", "inner"},
    {"top", "bottom"},
}};

}  // namespace

bool SeenInMatrix(const Matrix& context, const std::string& attr, int value) {
  const bool is_set = Attribute(attr).kind == AttrKind::kSet;
  int elements_seen = 0;
  for (const std::optional<Panel>& panel : context) {
    if (!panel) continue;
    const std::optional<int> seen = Get(*panel, attr);
    if (!seen) continue;
    if (!is_set && *seen == value) return true;
    elements_seen |= *seen;
  }
  return is_set && (value & ~elements_seen) == 0;
}

bool CopiesAPicture(const Matrix& context, const Panel& candidate) {
  return std::any_of(context.begin(), context.end(),
                     [&](const std::optional<Panel>& panel) { return panel == candidate; });
}

double BaselinePick::HitChance(int right) const {
  if (std::find(best.begin(), best.end(), right) == best.end()) return 0.0;
  return 1.0 / static_cast<double>(best.size());
}

BaselinePick AttributeBaseline(const std::vector<Panel>& candidates) {
  const auto score = [&](size_t i) {
    long long total = 0;
    for (size_t j = 0; j < candidates.size(); ++j) {
      if (j != i) total += Shared(candidates[i], candidates[j]);
    }
    return total;
  };
  return PickBest(candidates.size(), score, true);
}

BaselinePick EliminationBaseline(const Matrix& context, const std::vector<Panel>& candidates) {
  return Eliminate(context, candidates,
                   [&](const Panel& c) { return HasForeignValue(context, c); });
}

std::vector<std::vector<std::string>> PartValues(const Panel& panel) {
  std::vector<std::string> set_part, first, second;
  for (const auto& [name, value] : panel) {
    const AttrInfo& attr = Attribute(name);
    if (attr.kind == AttrKind::kSet) {
      set_part.push_back(name + "=" + FormatValue(attr, value));
    } else if (!IsLayout(name)) {
      const bool of_second = name.back() == '2';
      const std::string bare = of_second ? name.substr(0, name.size() - 1) : name;
      (of_second ? second : first).push_back(bare + "=" + FormatValue(attr, value));
    }
  }
  // The parts in the order the picture lays them out: a set before a
  // group, the first group before the second.
  std::vector<std::vector<std::string>> parts;
  for (auto* part : {&set_part, &first, &second}) {
    if (!part->empty()) parts.push_back(std::move(*part));
  }
  if (parts.size() == 2) {
    const bool swapped = Get(panel, "swap").value_or(0) == 1;
    const auto& sides =
        kSides.at(set_part.empty() ? static_cast<size_t>(Get(panel, "pair").value_or(0)) : 0);
    for (size_t p = 0; p < 2; ++p) {
      const std::string side = std::string(" at ") + sides[swapped ? 1 - p : p];
      for (std::string& value : parts[p]) value += side;
    }
  }
  return parts;
}

std::vector<std::string> WholeParts(const Panel& panel) {
  std::vector<std::string> parts;
  for (const std::vector<std::string>& values : PartValues(panel)) {
    // Every value carries its side; the whole part names it once, last.
    std::string text;
    std::string side;
    for (const std::string& value : values) {
      const size_t at = value.find(" at ");
      text += (text.empty() ? "" : " ") + value.substr(0, at);
      if (at != std::string::npos) side = value.substr(at);
    }
    parts.push_back(text + side);
  }
  return parts;
}

namespace {

// Every two of the values, in their order.
std::vector<std::string> PairsOf(const std::vector<std::string>& values) {
  std::vector<std::string> pairings;
  for (size_t i = 0; i < values.size(); ++i) {
    for (size_t j = i + 1; j < values.size(); ++j)
      pairings.push_back(values[i] + " with " + values[j]);
  }
  return pairings;
}

}  // namespace

std::vector<std::string> Pairings(const Panel& panel) {
  std::vector<std::string> values;
  for (std::vector<std::string>& part : PartValues(panel)) {
    for (std::string& value : part) {
      if (IsLook(value.substr(0, value.find('=')))) values.push_back(std::move(value));
    }
  }
  return PairsOf(values);
}

std::vector<std::string> AllPairings(const Panel& panel) {
  std::vector<std::string> values;
  for (std::vector<std::string>& part : PartValues(panel)) {
    for (std::string& value : part) values.push_back(std::move(value));
  }
  return PairsOf(values);
}

namespace {

// Every item (part or pairing) that stands in some picture.
template <typename Items>
std::set<std::string> SeenIn(const Matrix& context, Items items) {
  std::set<std::string> seen;
  for (const std::optional<Panel>& panel : context) {
    if (!panel) continue;
    for (std::string& item : items(*panel)) seen.insert(std::move(item));
  }
  return seen;
}

// Whether each of the candidate's items (parts or pairings) stands in some
// picture.
template <typename Items>
bool AllSeen(const Matrix& context, const Panel& candidate, Items items) {
  const std::set<std::string> seen = SeenIn(context, items);
  const std::vector<std::string> own = items(candidate);
  return std::all_of(own.begin(), own.end(),
                     [&](const std::string& item) { return seen.contains(item); });
}

}  // namespace

bool PartsSeenInMatrix(const Matrix& context, const Panel& candidate) {
  return AllSeen(context, candidate, WholeParts);
}

bool PairingsSeenInMatrix(const Matrix& context, const Panel& candidate) {
  return AllSeen(context, candidate, Pairings);
}

BaselinePick WholeFigureBaseline(const Matrix& context, const std::vector<Panel>& candidates) {
  const auto whole_unseen = [&](const Panel& c) {
    return !PartsSeenInMatrix(context, c) || !PairingsSeenInMatrix(context, c);
  };
  BaselinePick pick = EliminateOrNothing(context, candidates, whole_unseen);
  if (pick.best.empty()) {
    pick = EliminateOrNothing(context, candidates,
                              [&](const Panel& c) { return !PairingsSeenInMatrix(context, c); });
  }
  return pick.best.empty() ? Blind(candidates) : pick;
}

int NovelPairings(const Matrix& context, const Panel& candidate) {
  const std::set<std::string> seen = SeenIn(context, AllPairings);
  int novel = 0;
  for (const std::string& pairing : AllPairings(candidate)) novel += !seen.contains(pairing);
  return novel;
}

BaselinePick NoveltyBaseline(const Matrix& context, const std::vector<Panel>& candidates) {
  return PickBest(
      candidates.size(), [&](size_t i) { return NovelPairings(context, candidates[i]); }, true);
}

BaselinePick TwinBaseline(const std::vector<Panel>& candidates) {
  const auto differing = [](const Panel& a, const Panel& b) {
    int count = 0;
    for (const auto& [name, value] : a) count += Get(b, name) != value;
    return count;
  };
  const auto score = [&](size_t i) {
    long long twins = 0;
    for (size_t j = 0; j < candidates.size(); ++j) {
      twins += j != i && differing(candidates[i], candidates[j]) == 1;
    }
    return twins;
  };
  return PickBest(candidates.size(), score, true);
}

BaselinePick PictureBaseline(const std::vector<std::vector<uint8_t>>& pictures) {
  const auto distance = [&](size_t i, size_t j) {
    if (pictures[i].size() != pictures[j].size()) throw std::invalid_argument("picture sizes");
    long long differing = 0;
    for (size_t k = 0; k < pictures[i].size(); ++k) differing += pictures[i][k] != pictures[j][k];
    return differing;
  };
  const auto score = [&](size_t i) {
    long long total = 0;
    for (size_t j = 0; j < pictures.size(); ++j) total += distance(i, j);
    return total;
  };
  return PickBest(pictures.size(), score, false);
}

}  // namespace iq::mkq
