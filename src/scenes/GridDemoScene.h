#pragma once
// The grid path-finding demo: tiles on a board seen from above at a slant, walls, one walker,
// and a panel that switches the search mode and the walker's size. The pointer hovers tiles,
// the right mouse button walks there.
#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace engine {
class Scene;
}

namespace grid_demo {
class character;
class grid_manager;
class tile_pointer;
}  // namespace grid_demo

namespace scenes {

inline constexpr int kGridDemoBuildIndex = 5;
inline constexpr const char* kGridDemoSceneName = "GridDemo";

struct GridDemoOptions {
    glm::ivec2 size{16, 10};  // columns and rows
    bool walls = true;        // the demo's wall layout
    bool visuals = true;      // meshes (tests may leave them out)
};

struct GridDemoParts {
    engine::Ref<grid_demo::grid_manager> grid;
    engine::Ref<grid_demo::character> walker;
    engine::Ref<grid_demo::tile_pointer> pointer;
};

void BuildGridDemo(engine::Scene& scene);
GridDemoParts BuildGridDemoWith(const GridDemoOptions& options);

}  // namespace scenes
