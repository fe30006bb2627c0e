#pragma once
// The demo's searches written out directly as first designed: depth-first recursion over the
// sides with strict relaxation, a copied path per stored tile, branch and bound toward a
// target. Slow (it grows like the fourth power of the grid's side), so it serves only to
// check the fast searches and to be measured beside them.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "grid_demo/direction_order.h"
#include "grid_demo/footprint.h"
#include "grid_demo/tile.h"

namespace gridtest {

class DepthFirstReference {
public:
    using tile = grid_demo::tile;
    using Paths = std::unordered_map<const tile*, std::vector<tile*>>;

    struct Rules {
        bool big = false;
        bool limited = false;  // mode max_tiles
        int maxTiles = 7;
    };

    // Stored paths of the static search from `start`; `reached` gets every tile ever stored
    // (the tiles the limited mode colours blue).
    static Paths Static(tile& start, const Rules& rules, std::unordered_set<const tile*>* reached = nullptr) {
        DepthFirstReference search(rules, nullptr, grid_demo::natural_side_order);
        search.reached_ = reached;
        search.Expand(start, {});
        return std::move(search.paths_);
    }

    // The target's stored path after the realtime search from `start` (empty: none).
    static std::vector<tile*> Toward(tile& start, tile& target, bool big) {
        Rules rules;
        rules.big = big;
        DepthFirstReference search(rules, &target, grid_demo::direction_order(start.xy(), target.xy()));
        search.Expand(start, {});
        auto it = search.paths_.find(&target);
        return it == search.paths_.end() ? std::vector<tile*>{} : it->second;
    }

private:
    DepthFirstReference(const Rules& rules, tile* target, grid_demo::side_order order)
        : rules_(rules), target_(target), order_(order) {}

    std::size_t StoredLength(const tile* t) const {
        auto it = paths_.find(t);
        return it == paths_.end() ? 0 : it->second.size();
    }

    void Expand(tile& at, const std::vector<tile*>& path) {
        for (int side : order_) {
            tile* next = at.neighbor(side);
            if (!next || onPath_.count(next) || at.blocked(side)) continue;
            if (target_) {
                const std::size_t best = StoredLength(target_);
                if (best > 0 && path.size() >= best) continue;
            } else if (rules_.limited && path.size() >= static_cast<std::size_t>(rules_.maxTiles)) {
                continue;
            }
            const std::size_t stored = StoredLength(next);
            if (stored > 0 && path.size() + 1 >= stored) continue;
            if (rules_.big && !grid_demo::footprint_valid(*next)) continue;
            std::vector<tile*> longer = path;
            longer.push_back(next);
            paths_[next] = longer;
            if (reached_) reached_->insert(next);
            if (target_ && &at == target_) continue;
            onPath_.insert(next);
            Expand(*next, longer);
            onPath_.erase(next);
        }
    }

    Rules rules_;
    tile* target_;
    grid_demo::side_order order_;
    Paths paths_;
    std::unordered_set<const tile*> onPath_;
    std::unordered_set<const tile*>* reached_ = nullptr;
};

}  // namespace gridtest
