#include "grid_demo/path_search.h"

#include "grid_demo/footprint.h"
#include "grid_demo/tile.h"

namespace grid_demo {

namespace {

// Discovers tiles layer by layer in side order; returns the target once it has a path.
tile* breadth_first(tile& start, const search_rules& rules, const tile* target,
                    const std::function<void(tile&)>& on_store) {
    std::vector<tile*> queue{&start};
    for (std::size_t head = 0; head < queue.size(); ++head) {
        tile& at = *queue[head];
        const int depth = &at == &start ? 0 : at.path_length();
        if (depth >= rules.max_steps) continue;
        for (int side : rules.order) {
            tile* next = at.open_neighbor(side);
            // A tile with a path was reached earlier by as few or fewer steps; the start
            // counts once it has its own way back.
            if (!next || next->has_path()) continue;
            if (rules.big && !footprint_valid(*next)) continue;
            next->store_path(at, depth + 1);
            if (on_store) on_store(*next);
            if (next == target) return next;
            if (next != &start) queue.push_back(next);
        }
    }
    return nullptr;
}

}  // namespace

void search_all(tile& start, const search_rules& rules, const std::function<void(tile&)>& on_store) {
    breadth_first(start, rules, nullptr, on_store);
}

void search_toward(tile& start, tile& target, const search_rules& rules) {
    if (&target == &start) return;
    breadth_first(start, rules, &target, {});
}

}  // namespace grid_demo
