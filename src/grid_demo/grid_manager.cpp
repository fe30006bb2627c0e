/*
 * Decides when paths are searched and turns secondary-button clicks into walks. Start gives the
 * walker a provisional tile and launches a coroutine that later puts it on a random one; the panel
 * functions change the mode or the walker's size. Both searches clear the stored paths and search
 * again from the walker's tile, so a tile's path is meaningful only after the search that the
 * current mode calls for. Hovering and walking then read those paths from the tiles.
 */
#include "grid_demo/grid_manager.h"

#include <cstdlib>
#include <vector>

#include "grid_demo/character.h"
#include "grid_demo/direction_order.h"
#include "grid_demo/footprint.h"
#include "grid_demo/path_search.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_colors.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/ui/EventSystem.h"

namespace grid_demo {

namespace {

constexpr float start_delay = 0.01f;  // s before the walker takes its random start tile
constexpr int secondary_button = 1;

}  // namespace

// --- searches -------------------------------------------------------------------------------

void grid_manager::clear_paths() {
    for (const engine::Ref<tile>& t : db_tiles) {
        if (t) t->clear_path();
    }
}

void grid_manager::find_paths_static(character& walker) {
    // Cleared before the start tile is tested, so a walker without a tile leaves no old paths
    // behind.
    clear_paths();
    tile* start = walker.tile_s.get();
    if (!start) return;
    search_rules rules;
    rules.big = walker.big;
    if (find_path == efind_path::max_tiles) {
        rules.max_steps = walker.max_tiles;
        // The callback colours tiles as the search reports them; hover_tile later restores the
        // same colour from has_path.
        search_all(*start, rules, [](tile& t) { t.set_color(tile_colors::reachable); });
    } else {
        search_all(*start, rules);
    }
}

void grid_manager::find_paths_realtime(character& walker, tile& target) {
    clear_paths();
    tile* start = walker.tile_s.get();
    if (!start) return;
    // Worked out anew for each target, so the search begins with the side that leads toward it.
    db_direction_order = direction_order(start->xy(), target.xy());
    search_rules rules;
    rules.order = db_direction_order;
    rules.big = walker.big;
    search_toward(*start, target, rules);
}

// --- start and walking ----------------------------------------------------------------------

void grid_manager::Start() {
    character* walker = char_s.get();
    if (!walker) {
        engine::Debug::LogWarning("grid_manager: no walker");
        return;
    }
    if (db_tiles.empty() || !db_tiles.front()) {
        engine::Debug::LogWarning("grid_manager: the grid has no tiles, the walker stays where it is");
        return;
    }
    // Provisional: it gives hovering and clicks a tile to start from during the delay. The walker
    // itself is not moved until place_on.
    walker->tile_s = db_tiles.front();
    StartCoroutine(place_walker());
}

// Needs a walker and a non-empty list; place_walker checks both before calling.
tile* grid_manager::start_tile() const {
    const character& walker = *char_s;
    const int count = static_cast<int>(db_tiles.size());
    if (!walker.big) {
        // The last tile of the list is never drawn.
        return db_tiles[static_cast<std::size_t>(engine::Random::Range(0, count - 1))].get();
    }
    // A big walker needs a whole square under it.
    std::vector<tile*> anchors;
    for (const engine::Ref<tile>& t : db_tiles) {
        if (t && footprint_valid(*t)) anchors.push_back(t.get());
    }
    if (anchors.empty()) {
        engine::Debug::LogWarning("grid_manager: no tile fits the big walker, it starts on the first tile");
        return db_tiles.front().get();
    }
    // Range leaves out its upper bound, so the full size is right here: 5 anchors draw an index
    // from 0 to 4.
    return anchors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(anchors.size())))];
}

engine::Routine grid_manager::place_walker() {
    co_await engine::WaitForSeconds(start_delay);
    // Looked up again after the wait, since the walker or the tiles may have changed meanwhile.
    character* walker = char_s.get();
    if (!walker || db_tiles.empty()) co_return;
    tile* start = start_tile();
    if (!start) co_return;
    walker->place_on(*start);
    // The other modes have no target yet and search on a hover or a click.
    if (is_static(find_path)) find_paths_static(*walker);
}

void grid_manager::Update() {
    if (!engine::Input::GetMouseButtonDown(secondary_button)) return;
    // A click meant for the interface must not also start a walk.
    if (engine::EventSystem::IsPointerOverGameObject()) return;
    character* walker = char_s.get();
    if (!walker || walker->moving) return;
    tile* selected = walker->selected_tile_s.get();
    if (!selected || selected == walker->tile_s.get()) return;
    // This mode has no current path until now, so the search must precede the test below. The
    // other modes rely on paths stored at the last arrival or hover.
    if (find_path == efind_path::on_click) find_paths_realtime(*walker, *selected);
    if (selected->db_path_lowest().empty()) {
        engine::Debug::Log("no valid tile selected");
        return;
    }
    walker->move_tile(selected);
}

// --- the panel ------------------------------------------------------------------------------

void grid_manager::refresh_after_move(character& walker) {
    // Nothing hovered yet repaints nothing, so the last mode's colours are wiped here.
    for (const engine::Ref<tile>& t : db_tiles) {
        if (t) t->set_color(tile_colors::plain);
    }
    // The search comes before the hover because hover_tile reads the paths it stores.
    if (is_static(find_path)) find_paths_static(walker);
    hover_tile(walker.selected_tile_s.get());
}

void grid_manager::switch_mode(efind_path mode) {
    find_path = mode;
    character* walker = char_s.get();
    // A walk in progress searches again when it arrives.
    if (walker && !walker->moving) refresh_after_move(*walker);
}

// Returns true when the walker has taken the requested size. It is refused during a walk, whose
// path was searched for the current size; a refusal leaves size and place unchanged.
bool grid_manager::switch_big(bool big) {
    character* walker = char_s.get();
    if (!walker || walker->moving) return false;
    walker->big = big;
    tile* anchor = walker->tile_s.get();
    if (big && anchor && !footprint_valid(*anchor)) {
        // Step to the nearest tile the square fits on.
        tile* best = nullptr;
        int bestDistance = 0;
        for (const engine::Ref<tile>& t : db_tiles) {
            if (!t || !footprint_valid(*t)) continue;
            // Distance counts steps along x and y and ignores walls; on a tie the earlier tile in
            // the list stays. From the far corner (9, 9) of an open 10 × 10 grid the square moves
            // to (8, 8), at distance 2.
            const glm::ivec2 d = t->xy() - anchor->xy();
            const int distance = std::abs(d.x) + std::abs(d.y);
            if (!best || distance < bestDistance) {
                best = t.get();
                bestDistance = distance;
            }
        }
        if (!best) {
            // Takes back the flag set above; the walker has not been moved yet.
            walker->big = false;
            return false;
        }
        anchor = best;
    }
    // Needed even when the anchor stays the same: a big walker stands at the centre of its square,
    // a small one on the tile itself.
    if (anchor) walker->place_on(*anchor);
    refresh_after_move(*walker);
    return true;
}

}  // namespace grid_demo
