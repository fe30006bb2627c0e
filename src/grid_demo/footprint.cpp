/*
 * Follows neighbour links from the anchor to test, list and centre the square a big walker covers.
 */
#include "grid_demo/footprint.h"

#include "grid_demo/tile.h"
#include "platform/core/Transform.h"

namespace grid_demo {

bool footprint_valid(const tile& anchor) {
    tile* up = anchor.neighbor(1);
    tile* right = anchor.neighbor(2);
    tile* diagonal = up ? up->neighbor(2) : nullptr;
    if (!up || !right || !diagonal) return false;
    return !anchor.blocked(1) && !anchor.blocked(2) && !up->blocked(2) && !right->blocked(1);
}

std::array<tile*, 4> footprint_tiles(const tile& anchor) {
    tile* up = anchor.neighbor(1);
    return {const_cast<tile*>(&anchor), up, up ? up->neighbor(2) : nullptr, anchor.neighbor(2)};
}

glm::vec3 footprint_centre(const tile& anchor) {
    glm::vec3 sum{0.0f};
    int count = 0;
    for (tile* t : footprint_tiles(anchor)) {
        if (!t) continue;
        sum += t->transform().position();
        ++count;
    }
    // The anchor is always listed, so count is at least 1. Four tiles centred at 0.5 and 1.5 on
    // both axes give a centre at 1.
    return sum / static_cast<float>(count);
}

}  // namespace grid_demo
