#pragma once
// One square of the demo's grid: its coordinates, its four sides (neighbour and wall), the
// colour it shows and the path the last search stored for it.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "grid_demo/sides.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace engine {
class MeshRenderer;
}

namespace grid_demo {

class tile;
class walls;

// One side of a tile.
struct sub_tile {
    bool blocked = false;      // this side is walled
    engine::Ref<tile> tile_s;  // the neighbour on this side; none at the edge of the grid
};

class tile : public engine::Component {
public:
    glm::vec2 v2xy{0.0f};                      // grid coordinates x, y (whole numbers)
    engine::Ref<walls> walls_s;                // its wall objects
    engine::Ref<engine::MeshRenderer> im;      // shows color(); none where nothing is drawn
    std::array<sub_tile, side_count> db_neighbors;  // indexed by side

    glm::ivec2 xy() const;
    // The neighbour on `side`, or null at the edge of the grid and once that tile is destroyed
    // (also while its destruction waits for the end of the frame).
    tile* neighbor(int side) const;
    bool blocked(int side) const { return db_neighbors[static_cast<unsigned>(side) % side_count].blocked; }
    // A step to the neighbour on `side` is possible: it exists and the side is not walled.
    tile* open_neighbor(int side) const;

    // Authoring: wall one side (the neighbour's facing side too), or clear all four.
    void add_wall(int side);
    void disable_walls();

    const engine::Color& color() const { return color_; }
    void set_color(const engine::Color& color);

    // The stored path: the tiles after the walker's tile up to and including this one, in
    // walking order; empty when no path is known (or a tile on it has been destroyed).
    std::vector<tile*> db_path_lowest() const;
    int path_length() const { return pathLength_; }
    bool has_path() const { return pathLength_ > 0; }

    // The searches store a path as the previous tile's path followed by this tile; `previous`
    // is the walker's tile for a one-step path. Paths are shared that way instead of copied,
    // so storing every tile's path costs one link per tile.
    void store_path(tile& previous, int length);
    void clear_path();

private:
    void set_side(int side, bool walled);

    engine::Color color_{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Ref<tile> pathPrevious_;
    int pathLength_ = 0;
};

}  // namespace grid_demo
