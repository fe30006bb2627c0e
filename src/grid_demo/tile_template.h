#pragma once
// The parts every tile template has: the tile, its walls and four wall objects named
// "wall_0" to "wall_3" (hidden until that side is walled). A scene's template gives them looks.

namespace engine {
class GameObject;
}

namespace grid_demo {

class tile;

tile& build_tile(engine::GameObject& root);

}  // namespace grid_demo
