#pragma once
// When the demo computes its paths and how far they may go.

namespace grid_demo {

enum class efind_path {
    once_per_turn = 0,  // after every arrival: paths to every reachable tile
    max_tiles = 1,      // as once_per_turn, limited to character::max_tiles steps; reachable tiles blue
    on_click = 2,       // toward the selected tile when a walk is requested
    on_hover = 3,       // toward a tile each time the pointer enters it
};

// True for the two modes that search from the walker after every arrival.
constexpr bool is_static(efind_path mode) {
    return mode == efind_path::once_per_turn || mode == efind_path::max_tiles;
}

}  // namespace grid_demo
