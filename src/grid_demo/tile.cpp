/*
 * Keeps one grid square's walls, neighbour links and stored path consistent. Wall edits go through
 * set_side, which changes the searched flag and the visible wall together, and are mirrored on the
 * neighbour. Paths are chains of back links that db_path_lowest unrolls.
 */
#include "grid_demo/tile.h"

#include <cmath>

#include "grid_demo/walls.h"
#include "platform/render/MeshRenderer.h"

namespace grid_demo {

glm::ivec2 tile::xy() const {
    // Rounds instead of truncating, so a coordinate held as 2.9999 still gives 3.
    return {static_cast<int>(std::lround(v2xy.x)), static_cast<int>(std::lround(v2xy.y))};
}

tile* tile::neighbor(int side) const {
    tile* n = db_neighbors[static_cast<unsigned>(side) % side_count].tile_s.get();
    return n && !n->IsDestroying() ? n : nullptr;
}

tile* tile::open_neighbor(int side) const { return blocked(side) ? nullptr : neighbor(side); }

void tile::set_side(int side, bool walled) {
    db_neighbors[static_cast<unsigned>(side)].blocked = walled;
    if (walls* w = walls_s.get()) w->show(side, walled);
}

void tile::add_wall(int side) {
    if (side < 0 || side >= side_count) return;
    set_side(side, true);
    // A wall on side 2 is side 0 of the neighbour; without the mirrored flag the step would stay
    // open from there.
    if (tile* n = neighbor(side)) n->set_side(opposite_side(side), true);
}

void tile::disable_walls() {
    for (int side = 0; side < side_count; ++side) {
        set_side(side, false);
        if (tile* n = neighbor(side)) n->set_side(opposite_side(side), false);
    }
}

void tile::set_color(const engine::Color& color) {
    color_ = color;
    if (engine::MeshRenderer* r = im.get()) r->material.color = color;
}

std::vector<tile*> tile::db_path_lowest() const {
    std::vector<tile*> path(static_cast<std::size_t>(pathLength_));
    const tile* at = this;
    for (int i = pathLength_ - 1; i >= 0; --i) {
        // Each link must still hold the path it was stored with; a destroyed tile breaks it.
        if (!at || at->IsDestroying() || at->pathLength_ != i + 1) return {};
        // Filled from the end: with length 3, this tile lands in slot 2 and the first step in slot
        // 0.
        path[static_cast<std::size_t>(i)] = const_cast<tile*>(at);
        at = at->pathPrevious_.get();
    }
    return path;
}

void tile::store_path(tile& previous, int length) {
    pathPrevious_ = &previous;
    pathLength_ = length;
}

void tile::clear_path() {
    pathPrevious_.Reset();
    pathLength_ = 0;
}

}  // namespace grid_demo
