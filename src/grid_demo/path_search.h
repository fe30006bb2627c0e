#pragma once
// The demo's two searches, breadth first. Both store exactly the paths a depth-first search
// with strict relaxation stores (the one that tries every side in the given order and keeps
// a tile's first shortest path): breadth-first discovery in that side order reaches every
// tile first through its lexicographically first shortest route, which is the route such a
// search stores first and never replaces. The cost is one visit per tile, where the
// depth-first search grows with the number of tiles squared.
#include <climits>
#include <functional>
#include <vector>

#include "grid_demo/sides.h"

namespace grid_demo {

class tile;

inline constexpr int no_step_limit = INT_MAX;

struct search_rules {
    side_order order = natural_side_order;  // sides tried at every tile
    bool big = false;                       // enter only tiles where a big walker's footprint is valid
    int max_steps = no_step_limit;          // store no path longer than this
};

// Stores a fewest-steps path in every tile reachable from `start`, ties to the first route in
// side order. The start itself gets the two-step path out to its first open neighbour and
// back, as the walker's tile is not part of any route. Paths must have been cleared.
// `on_store` runs for every tile as its path is stored.
void search_all(tile& start, const search_rules& rules, const std::function<void(tile&)>& on_store = {});

// Stores the path to `target` as search_all would with the same rules, stopping as soon as
// it is known; tiles on the way keep partial results. A target equal to the start gets no
// path: the search does not look beyond the start's neighbours when the start is its target.
void search_toward(tile& start, tile& target, const search_rules& rules);

}  // namespace grid_demo
