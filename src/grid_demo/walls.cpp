/*
 * Switches a tile's wall objects on and off, ignoring sides outside 0 to 3 and sides without an
 * object.
 */
#include "grid_demo/walls.h"

namespace grid_demo {

void walls::show(int side, bool shown) {
    if (side < 0 || side >= side_count) return;
    if (engine::GameObject* wall = db_go_walls[static_cast<unsigned>(side)].get()) wall->SetActive(shown);
}

bool walls::shown(int side) const {
    if (side < 0 || side >= side_count) return false;
    const engine::GameObject* wall = db_go_walls[static_cast<unsigned>(side)].get();
    return wall && wall->activeSelf();
}

}  // namespace grid_demo
