#pragma once
// The demo's one manager: builds the grid, runs the searches, colours the tiles when the
// pointer enters one, starts a walk when the secondary mouse button goes down.
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "grid_demo/efind_path.h"
#include "grid_demo/grid_layout.h"
#include "grid_demo/sides.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Color.h"

namespace engine {
class Transform;
}

namespace grid_demo {

class character;
class tile;

class grid_manager : public engine::Component {
public:
    efind_path find_path = efind_path::once_per_turn;  // the search mode
    glm::vec2 v2_grid{10.0f, 10.0f};                    // columns (x) and rows (y)
    engine::Ref<engine::Transform> rt;                  // the board under the tiles, sized to the grid
    grid_layout glg;                                    // places the tiles while the grid is built
    engine::Prefab go_pref_tile;                        // the tile template (a tile with its walls)
    engine::Ref<character> char_s;                      // the walker
    std::vector<engine::Ref<tile>> db_tiles;            // all tiles, x outer, y inner
    side_order db_direction_order = natural_side_order; // side order of the last realtime search

    // Recolours for the pointer entering `t`; in mode on_hover also searches toward it.
    void hover_tile(tile* t);
    // Every reachable tile's path from the walker (at most max_tiles steps in mode max_tiles).
    void find_paths_static(character& walker);
    // The path from the walker to `target`, tried in the order of the target's direction.
    void find_paths_realtime(character& walker, tile& target);

    // Authoring: a fresh grid of v2_grid tiles from the template, linked to their neighbours;
    // then optionally cut to a disc.
    void make_grid();
    void make_circle();

    // The tile whose square holds the world point (seen from above), or null.
    tile* tile_at(glm::vec3 world) const;

    // The scene's panel: change the mode, or the walker's size (refused while it walks).
    void switch_mode(efind_path mode);
    bool switch_big(bool big);

    void Start() override;
    void Update() override;

private:
    engine::Routine place_walker();
    tile* start_tile() const;
    void clear_paths();
    void paint(tile* t, const engine::Color& color) const;
    void paint_footprint(const tile& anchor, const engine::Color& color) const;
    void refresh_after_move(character& walker);
};

}  // namespace grid_demo
