// No matrix item repeats a sequence of another: whoever has solved one item
// must not read a part of another off it.
#pragma once

#include <string>
#include <vector>

#include "matrix_item.h"

namespace iq::mkq {

// The kind of an attribute: the attribute of the first group for one of the
// second (`turn2` is a `turn`, `shade2` a `shade`), else the attribute.
std::string AttributeKind(const std::string& name);

// Two matrix items show the same sequence when, for one kind of attribute
// that changes over the matrix in both (not the same in all nine pictures),
// their empty positions are the same, the eight pictures around it take the
// same values of that kind at every position and the right answers take the
// same value of it. An attribute the matrix keeps constant is no sequence.
// One line for every such pair of items and kind; empty when there is none.
std::vector<std::string> RepeatedSequences(const std::vector<MatrixItem>& items);

}  // namespace iq::mkq
