#pragma once
// The 2 × 2 square a big walker covers: its anchor tile, the anchor's side-1 neighbour, that
// one's side-2 neighbour (the diagonal) and the anchor's side-2 neighbour.
#include <array>

#include <glm/vec3.hpp>

namespace grid_demo {

class tile;

// The big walker may stand at `anchor`: the three other tiles exist and none of the four
// inner edges (anchor side 1 and side 2, the side-1 tile's side 2, the side-2 tile's side 1)
// is walled.
bool footprint_valid(const tile& anchor);

// The footprint's tiles in the order anchor, side 1, side 1 then side 2, side 2; null where absent.
std::array<tile*, 4> footprint_tiles(const tile& anchor);

// Mean world position of the footprint's present tiles (the anchor's own when alone).
glm::vec3 footprint_centre(const tile& anchor);

}  // namespace grid_demo
