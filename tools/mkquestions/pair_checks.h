// The check that in a picture of two parts neither part's place gives the
// other away: where each part stands depends only on that part and its
// side, never on how wide or tall the other part is.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "attributes.h"
#include "panel_render.h"

namespace iq::mkq {

// A panel and what to call it in a fault ("picture 4", "candidate 7").
using NamedPanel = std::pair<std::string, Panel>;

// Faults of place: for every panel of two parts and every part of it, the
// part drawn with the other part of any other panel of the same layout
// (the same pair, the same sides, the same set) must draw the same
// commands, in `room`. One fault per panel and part that moves.
std::vector<std::string> PairPlaceFaults(const std::vector<NamedPanel>& panels,
                                         const PairRoom& room);

}  // namespace iq::mkq
