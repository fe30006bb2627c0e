/*
 * Compares the signed displacement along the four sides: from (2, 2) to (3, 5), up is 3 and right
 * is 1, giving 1, 2, 3, 0.
 */
#include "grid_demo/direction_order.h"

#include <algorithm>

namespace grid_demo {

side_order direction_order(glm::ivec2 from, glm::ivec2 to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int left = -dx, up = dy, right = dx, down = -dy;
    if (left >= std::max({right, down, up})) return {0, 1, 2, 3};
    if (up >= std::max({down, left, right})) return {1, 2, 3, 0};
    if (right >= std::max({down, left, up})) return {2, 3, 0, 1};
    return {3, 0, 1, 2};
}

}  // namespace grid_demo
