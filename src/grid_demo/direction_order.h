#pragma once
// The side order of a search toward a target: the side that points along the largest
// displacement first, ties to side 0, then 1, then 2; the rest follow cyclically.
#include <glm/vec2.hpp>

#include "grid_demo/sides.h"

namespace grid_demo {

side_order direction_order(glm::ivec2 from, glm::ivec2 to);

}  // namespace grid_demo
