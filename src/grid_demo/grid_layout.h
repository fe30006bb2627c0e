#pragma once
// Places the tiles of a grid on the ground plane of the grid's object: tile (x, y) is centred
// at ((x + 0.5) × pitch, 0, (y + 0.5) × pitch), so x runs right (+x) and y forward (+z), and
// cell edges fall on whole multiples of the pitch.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace grid_demo {

struct grid_layout {
    bool enabled = true;               // places tiles while the grid is built; off keeps them where they are
    glm::vec2 cell_size{1.0f, 1.0f};   // a tile's width (x) and depth (z) (m)
    glm::vec2 spacing{0.0f, 0.0f};     // gap between neighbouring tiles (m)

    glm::vec2 pitch() const { return cell_size + spacing; }
    glm::vec3 local_position(glm::ivec2 xy) const {
        return {(static_cast<float>(xy.x) + 0.5f) * pitch().x, 0.0f, (static_cast<float>(xy.y) + 0.5f) * pitch().y};
    }
    // Width and depth of `columns` × `rows` tiles (m).
    glm::vec2 extent(glm::ivec2 count) const { return pitch() * glm::vec2(count); }
};

}  // namespace grid_demo
