// The context-blind baseline: it looks at the candidates only and picks the
// one that has the most in common with the others, which is how a guess
// goes when the distractors are all made from the right answer by one
// change each. Matrices compare attribute values (each element of a set
// counts as an attribute of its own); pictures compare pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "attributes.h"

namespace iq::mkq {

struct BaselinePick {
  std::vector<int> best;  // indices (0-based) of the candidates with the top score
  // The chance that the baseline hits `right` when it picks one of `best` at
  // random: 1 / best.size() when right is among them, else 0.
  double HitChance(int right) const;
};

BaselinePick AttributeBaseline(const std::vector<Panel>& candidates);

// Each picture as one value per pixel; the pick is the picture with the
// smallest sum of differing pixels to the others.
BaselinePick PictureBaseline(const std::vector<std::vector<uint8_t>>& pictures);

}  // namespace iq::mkq
