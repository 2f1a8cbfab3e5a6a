#include "piece_changes.h"

#include <algorithm>
#include <functional>
#include <set>

namespace iq::mkq {
namespace {

std::set<std::string> NamesOf(const PieceAttributes& a, const PieceAttributes& b) {
  std::set<std::string> names;
  for (const auto& entry : a) names.insert(entry.first);
  for (const auto& entry : b) names.insert(entry.first);
  return names;
}

std::string ValueOf(const PieceAttributes& attributes, const std::string& name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? std::string() : it->second;
}

}  // namespace

PieceAttributes AttributesOf(const PieceDescription& piece) {
  PieceAttributes attributes{{"design", std::to_string(piece.design)}};
  for (const auto& [name, value] : piece.params) attributes[name] = value;
  for (const auto& [edit, value] : piece.edits) {
    std::string& joined = attributes[edit];
    // An edit without a value (mirror, flip) is there or not.
    joined += (joined.empty() ? "" : " ") + (value.empty() ? std::string("yes") : value);
  }
  return attributes;
}

std::vector<std::string> ChangesFrom(const PieceDescription& right, const PieceDescription& piece) {
  const PieceAttributes r = AttributesOf(right), p = AttributesOf(piece);
  std::vector<std::string> changes;
  for (const std::string& name : NamesOf(r, p)) {
    if (ValueOf(r, name) != ValueOf(p, name)) changes.push_back(name + "=" + ValueOf(p, name));
  }
  return changes;
}

int ChangeDistance(const PieceDescription& a, const PieceDescription& b) {
  return static_cast<int>(ChangesFrom(a, b).size());
}

std::vector<int> ChangeTotals(const std::vector<PieceDescription>& pieces) {
  std::vector<int> totals;
  for (const PieceDescription& piece : pieces) {
    int total = 0;
    for (const PieceDescription& other : pieces) total += ChangeDistance(piece, other);
    totals.push_back(total);
  }
  return totals;
}

BaselinePick ChangeBaseline(const std::vector<PieceDescription>& pieces) {
  const std::vector<int> totals = ChangeTotals(pieces);
  return PickBest(
      totals.size(), [&](size_t i) { return totals[i]; }, false);
}

std::string ChangeImbalance(const std::vector<PieceDescription>& pieces) {
  const std::vector<int> totals = ChangeTotals(pieces);
  if (std::adjacent_find(totals.begin(), totals.end(), std::not_equal_to<>()) == totals.end()) {
    return "";
  }
  std::string text = "the pieces differ from the others in unequal numbers of changes:";
  for (const int total : totals) text += " " + std::to_string(total);
  return text;
}

}  // namespace iq::mkq
