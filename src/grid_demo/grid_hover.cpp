// Hover colouring of grid_manager.
#include <vector>

#include "grid_demo/character.h"
#include "grid_demo/footprint.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_colors.h"

namespace grid_demo {

void grid_manager::paint(tile* t, const engine::Color& color) const {
    if (t) t->set_color(color);
}

void grid_manager::paint_footprint(const tile& anchor, const engine::Color& color) const {
    for (tile* t : footprint_tiles(anchor)) paint(t, color);
}

// Repaints from scratch in layers: the whole grid, the hovered tile, then the walker's tile and
// the path. Later layers cover earlier ones, so the order decides what is seen.
void grid_manager::hover_tile(tile* t) {
    character* walker = char_s.get();
    if (!t || !walker) return;
    const bool on_click = find_path == efind_path::on_click;

    const bool show_reach = find_path == efind_path::max_tiles;
    for (const engine::Ref<tile>& ref : db_tiles) {
        if (tile* each = ref.get()) each->set_color(show_reach && each->has_path() ? tile_colors::reachable : tile_colors::plain);
    }
    walker->selected_tile_s = t;

    if (walker->big) {
        paint_footprint(*t, footprint_valid(*t) ? walker->col : tile_colors::invalid);
    } else {
        t->set_color(walker->col);
    }
    // During a walk only the hovered tile is marked; the walker calls this again on arrival to
    // draw the rest.
    if (walker->moving) return;
    // Has to run before the path is read below, or the path of an earlier hover would be drawn.
    if (find_path == efind_path::on_hover) find_paths_realtime(*walker, *t);

    tile* own = walker->tile_s.get();
    const std::vector<tile*> path = t->db_path_lowest();
    if (walker->big) {
        if (!path.empty()) {
            if (own) paint_footprint(*own, walker->col);
            // In on_click mode the search waits for the click, so a path stored now may be out of
            // date and is not drawn. For the same reason an empty one does not mark the tile
            // invalid.
            if (on_click) return;
            for (tile* step : path) paint_footprint(*step, walker->col);
            return;
        }
        if (!on_click) paint_footprint(*t, tile_colors::invalid);
        return;
    }
    paint(own, walker->col);
    if (!on_click) {
        for (tile* step : path) step->set_color(walker->col);
        if (path.empty()) t->set_color(tile_colors::invalid);
    }
}

}  // namespace grid_demo
