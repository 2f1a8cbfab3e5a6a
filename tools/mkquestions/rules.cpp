#include "rules.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace iq::mkq {
namespace {

int At(const Grid& g, int row, int col) { return g[static_cast<size_t>(row * 3 + col)]; }

// A grid read along columns instead of rows, so every row rule has its
// column twin.
Grid Transposed(const Grid& g) {
  Grid t{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) t[static_cast<size_t>(c * 3 + r)] = At(g, r, c);
  }
  return t;
}

int Difference(int a, int b, AttrKind kind) {
  const int d = b - a;
  return kind == AttrKind::kCycle ? ((d % 8) + 8) % 8 : d;
}

bool SameInRows(const Grid& g, AttrKind) {
  for (int r = 0; r < 3; ++r) {
    if (At(g, r, 0) != At(g, r, 1) || At(g, r, 1) != At(g, r, 2)) return false;
  }
  return true;
}

// One step d, not zero, from each value to the next along every row.
bool StepInRows(const Grid& g, AttrKind kind) {
  const int d = Difference(At(g, 0, 0), At(g, 0, 1), kind);
  if (d == 0) return false;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      if (Difference(At(g, r, c), At(g, r, c + 1), kind) != d) return false;
    }
  }
  return true;
}

// Every row holds the same three different values in some order.
bool ThreeInRows(const Grid& g, AttrKind) {
  std::array<int, 3> first{At(g, 0, 0), At(g, 0, 1), At(g, 0, 2)};
  std::sort(first.begin(), first.end());
  if (first[0] == first[1] || first[1] == first[2]) return false;
  for (int r = 1; r < 3; ++r) {
    std::array<int, 3> row{At(g, r, 0), At(g, r, 1), At(g, r, 2)};
    std::sort(row.begin(), row.end());
    if (row != first) return false;
  }
  return true;
}

// Equal values along the diagonals that run down to the right (wrapping).
bool SameOnDiagonals(const Grid& g, AttrKind) {
  for (int r = 1; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (At(g, r, c) != At(g, 0, (c - r + 3) % 3)) return false;
    }
  }
  return true;
}

bool SameOnAntidiagonals(const Grid& g, AttrKind) {
  for (int r = 1; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      if (At(g, r, c) != At(g, 0, (c + r) % 3)) return false;
    }
  }
  return true;
}

template <int (*Combine)(int, int)>
bool CombineInRows(const Grid& g, AttrKind) {
  for (int r = 0; r < 3; ++r) {
    if (Combine(At(g, r, 0), At(g, r, 1)) != At(g, r, 2)) return false;
  }
  return true;
}

int Sum(int a, int b) { return a + b; }
int Minus(int a, int b) { return a - b; }
int Union(int a, int b) { return a | b; }
int Xor(int a, int b) { return a ^ b; }
int Without(int a, int b) { return a & ~b; }
int Common(int a, int b) { return a & b; }

template <bool (*RowRule)(const Grid&, AttrKind)>
bool InColumns(const Grid& g, AttrKind kind) {
  return RowRule(Transposed(g), kind);
}

bool AnyKind(AttrKind) { return true; }
bool Ordered(AttrKind kind) { return kind == AttrKind::kNumber || kind == AttrKind::kCycle; }
bool Numeric(AttrKind kind) { return kind == AttrKind::kNumber; }
bool SetKind(AttrKind kind) { return kind == AttrKind::kSet; }

const std::vector<Rule> kRules{
    {"same-in-rows", AnyKind, SameInRows},
    {"same-in-columns", AnyKind, InColumns<SameInRows>},
    {"step-in-rows", Ordered, StepInRows},
    {"step-in-columns", Ordered, InColumns<StepInRows>},
    {"three-in-rows", AnyKind, ThreeInRows},
    {"three-in-columns", AnyKind, InColumns<ThreeInRows>},
    {"same-on-diagonals", AnyKind, SameOnDiagonals},
    {"same-on-antidiagonals", AnyKind, SameOnAntidiagonals},
    {"sum-in-rows", Numeric, CombineInRows<Sum>},
    {"sum-in-columns", Numeric, InColumns<CombineInRows<Sum>>},
    {"difference-in-rows", Numeric, CombineInRows<Minus>},
    {"difference-in-columns", Numeric, InColumns<CombineInRows<Minus>>},
    {"union-in-rows", SetKind, CombineInRows<Union>},
    {"union-in-columns", SetKind, InColumns<CombineInRows<Union>>},
    {"xor-in-rows", SetKind, CombineInRows<Xor>},
    {"xor-in-columns", SetKind, InColumns<CombineInRows<Xor>>},
    {"without-in-rows", SetKind, CombineInRows<Without>},
    {"without-in-columns", SetKind, InColumns<CombineInRows<Without>>},
    {"common-in-rows", SetKind, CombineInRows<Common>},
    {"common-in-columns", SetKind, InColumns<CombineInRows<Common>>},
};

}  // namespace

const std::vector<Rule>& Rules() { return kRules; }

const Rule& FindRule(std::string_view name) {
  for (const Rule& rule : kRules) {
    if (rule.name == name) return rule;
  }
  throw std::invalid_argument("unknown rule: " + std::string(name));
}

std::vector<std::string_view> RulesThatHold(const Grid& grid, AttrKind kind) {
  std::vector<std::string_view> names;
  for (const Rule& rule : kRules) {
    if (rule.applies(kind) && rule.holds(grid, kind)) names.push_back(rule.name);
  }
  return names;
}

}  // namespace iq::mkq
