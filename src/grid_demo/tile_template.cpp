/*
 * Assembles a tile on the given root: the tile and walls components plus one inactive child object
 * per side, stored under that side's index.
 */
#include "grid_demo/tile_template.h"

#include <string>

#include "grid_demo/tile.h"
#include "grid_demo/walls.h"
#include "platform/core/GameObject.h"

namespace grid_demo {

tile& build_tile(engine::GameObject& root) {
    tile* t = root.AddComponent<tile>();
    walls* w = root.AddComponent<walls>();
    for (int side = 0; side < side_count; ++side) {
        engine::GameObject* wall = engine::GameObject::Create("wall_" + std::to_string(side), &root.transform());
        wall->SetActive(false);
        w->db_go_walls[static_cast<std::size_t>(side)] = wall;
    }
    // Without this link, set_side would change only the blocked flag.
    t->walls_s = w;
    return *t;
}

}  // namespace grid_demo
