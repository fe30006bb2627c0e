#pragma once
// The four sides of a tile: the index into its neighbour list and its wall list.
// Side 0 faces (x - 1, y), 1 faces (x, y + 1), 2 faces (x + 1, y), 3 faces (x, y - 1).
#include <array>

#include <glm/vec2.hpp>

namespace grid_demo {

inline constexpr int side_count = 4;

constexpr int opposite_side(int side) { return (side + 2) % side_count; }

// Grid step from a tile to its neighbour on `side`.
constexpr glm::ivec2 side_step(int side) {
    constexpr std::array<glm::ivec2, side_count> steps{glm::ivec2{-1, 0}, glm::ivec2{0, 1}, glm::ivec2{1, 0},
                                                       glm::ivec2{0, -1}};
    return steps[static_cast<unsigned>(side) % side_count];
}

// The order in which a search tries the sides of every tile it expands.
using side_order = std::array<int, side_count>;
inline constexpr side_order natural_side_order{0, 1, 2, 3};

}  // namespace grid_demo
