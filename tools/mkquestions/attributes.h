// The attributes a matrix panel is described by, and the panel itself: one
// value per attribute it uses. Categorical values are indices into the
// attribute's value names, numbers are numbers, cyclic values count steps
// around a ring of eight, and sets are bit masks over the attribute's
// element names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iq::mkq {

enum class AttrKind {
  kCategory,  // shape kinds, shadings, arrangements: only equal or not
  kNumber,    // counts and sizes: differences and sums mean something
  kCycle,     // turns and ring positions: numbers modulo 8
  kSet,       // line sets and dot sets: union, difference, exclusive or
};

struct AttrInfo {
  std::string_view name;
  AttrKind kind;
  std::vector<std::string_view> names;  // category values or set elements
  int min = 0;                          // numbers: the smallest value drawn
  int max = 0;                          // numbers: the largest
};

// The attribute of that name; throws for an unknown name.
const AttrInfo& Attribute(std::string_view name);
const std::vector<AttrInfo>& AllAttributes();

// Reads a value written in an item description: a category name, a number,
// or a set as element names joined by '+' ("-" for the empty set).
int ParseValue(const AttrInfo& attr, std::string_view text);
std::string FormatValue(const AttrInfo& attr, int value);

// The category index of a name, for code that builds panels.
int CategoryIndex(std::string_view attr, std::string_view value);

// One matrix picture or candidate.
using Panel = std::map<std::string, int, std::less<>>;

std::optional<int> Get(const Panel& panel, std::string_view attr);
std::string FormatPanel(const Panel& panel);

}  // namespace iq::mkq
