#include "scenes/GridDemoScene.h"

#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_pointer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GridDemoPanel.h"
#include "scenes/TestRideLook.h"
#include "scenes/prefabs/GridDemoPrefabs.h"

namespace scenes {

namespace {

using engine::GameObject;
using grid_demo::tile;

constexpr engine::Color kWalkerColor{0.15f, 0.78f, 0.35f, 1.0f};
constexpr engine::Color kBoard{0.2f, 0.22f, 0.26f, 1.0f};
constexpr engine::Color kBoardLines{0.34f, 0.37f, 0.42f, 1.0f};

GameObject* BuildBoard(GameObject& grid, bool visuals) {
    GameObject* board = GameObject::Create("Board", &grid.transform());
    board->transform().SetLocalPosition({0.0f, -0.05f, 0.0f});
    board->transform().SetLocalScale({1.0f, 0.1f, 1.0f});
    if (visuals) {
        // Lines one tile apart fall on the tiles' edges: the grid itself, even where tiles are plain.
        board->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box,
                                                  engine::Material::GridLines(kBoard, kBoardLines, 1.0f, 0.05f));
    }
    return board;
}

// A wall across most of the middle, a column wall on the right with a gap at the top, a few
// short pieces, and a closed room of 2 × 2 tiles nobody can reach.
void AddWalls(grid_demo::grid_manager& grid, glm::ivec2 size) {
    const auto at = [&](int x, int y) -> tile* {
        if (x < 0 || y < 0 || x >= size.x || y >= size.y) return nullptr;
        return grid.db_tiles[static_cast<std::size_t>(x * size.y + y)].get();
    };
    const auto wall = [&](int x, int y, int side) {
        if (tile* t = at(x, y)) t->add_wall(side);
    };
    for (int x = 2; x < 10; ++x) wall(x, 4, 1);
    for (int y = 0; y < 7; ++y) wall(11, y, 2);
    wall(5, 7, 2);
    wall(5, 8, 2);
    wall(3, 1, 1);
    wall(4, 1, 1);
    wall(8, 1, 2);
    wall(8, 2, 2);
    for (int x : {13, 14}) {
        wall(x, 7, 3);
        wall(x, 8, 1);
    }
    for (int y : {7, 8}) {
        wall(13, y, 0);
        wall(14, y, 2);
    }
}

void BuildCamera(glm::ivec2 size) {
    GameObject* camera = AddMainCamera(200.0f);
    const glm::vec2 extent(size);
    // From the near edge, high up and a little to the left, so the grid sits right of the panel.
    const glm::vec3 centre{extent.x * 0.41f, 0.0f, extent.y * 0.44f};
    const float reach = std::max(extent.x * 0.56f, extent.y);
    camera->transform().SetPosition(centre + glm::vec3(0.0f, reach * 1.05f, -reach * 0.55f));
    camera->transform().LookAt(centre);
}

}  // namespace

void BuildGridDemo(engine::Scene&) { BuildGridDemoWith({}); }

GridDemoParts BuildGridDemoWith(const GridDemoOptions& options) {
    GameObject* root = GameObject::Create("GridManager");
    auto* grid = root->AddComponent<grid_demo::grid_manager>();
    grid->v2_grid = glm::vec2(options.size);
    grid->rt = &BuildBoard(*root, options.visuals)->transform();
    GridTileLook look;
    look.visuals = options.visuals;
    grid->go_pref_tile = GridTilePrefab(look);
    grid->glg.cell_size = look.cell;
    grid->make_grid();
    if (options.walls) AddWalls(*grid, options.size);

    grid_demo::character& walker = BuildGridWalker(kWalkerColor, options.visuals);
    walker.gm_s = grid;
    grid->char_s = &walker;
    if (!grid->db_tiles.empty()) walker.place_on(*grid->db_tiles.front());

    auto* pointer = root->AddComponent<grid_demo::tile_pointer>();
    pointer->grid = grid;

    if (options.visuals) {
        BuildCamera(options.size);
        AddSun(engine::Euler(60.0f, -35.0f, 0.0f));
    }
    BuildGridDemoPanel(*grid);
    return {grid, &walker, pointer};
}

}  // namespace scenes
