/*
 * Builds grid tiles and the walker that moves on them, adding drawn parts only when visuals are
 * asked for. A tile is a prefab: its builder runs for each instance, lets build_tile make the
 * logic and wall objects, then dresses them. The walker is built directly in the scene, with its
 * body and markers present even when nothing is drawn, so code that follows those pointers works
 * either way. SizeGridWalker needs a walker that already has its markers, and reads its big flag.
 */
#include "scenes/prefabs/GridDemoPrefabs.h"

#include <memory>
#include <string>

#include "grid_demo/character.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_colors.h"
#include "grid_demo/tile_template.h"
#include "grid_demo/walls.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Material;

constexpr engine::Color kWallColor{0.82f, 0.74f, 0.58f, 1.0f};
constexpr engine::Color kRingColor{1.0f, 0.86f, 0.25f, 0.9f};  // stands out on a path of the walker's colour
constexpr float kBodyHeight = 1.1f;  // m
constexpr float kBodyRadius = 0.28f; // m

void AddMesh(GameObject& parent, const char* name, engine::PrimitiveType shape, glm::vec3 position, glm::vec3 scale,
             const Material& look) {
    GameObject* mesh = GameObject::Create(name, &parent.transform());
    mesh->transform().SetLocalPosition(position);
    mesh->transform().SetLocalScale(scale);
    mesh->AddComponent<engine::MeshRenderer>(shape, look);
}

}  // namespace

// The builder runs after this function has returned, so it holds its own copy of look. The square
// mesh is made once and shared by the tiles; with the default sizes it is 1 - 0.06 = 0.94 m wide,
// which leaves 0.03 m free at each edge.
engine::Prefab GridTilePrefab(const GridTileLook& look) {
    auto square = std::make_shared<const engine::Mesh>(
        engine::Primitives::MakePlane(look.cell.x - look.inset, look.cell.y - look.inset));
    return {"tile", [look, square](GameObject& root) {
                grid_demo::tile& t = grid_demo::build_tile(root);
                // Without visuals the builder ends here, so the image is not set and the slabs
                // keep the place build_tile gave them.
                if (!look.visuals) return;
                GameObject* image = GameObject::Create("Image", &root.transform());
                // Raised 1 cm so that the square does not flicker against a floor at the same
                // height.
                image->transform().SetLocalPosition({0.0f, 0.01f, 0.0f});
                Material flat = Material::Solid(grid_demo::tile_colors::plain);
                flat.unlit = true;
                auto* renderer = image->AddComponent<engine::MeshRenderer>(square, flat);
                renderer->castShadows = false;
                t.im = renderer;

                const Material wall = Material::Solid(kWallColor);
                const float h = look.wallHeight, w = look.wallThickness;
                const glm::vec2 half = look.cell * 0.5f;
                for (int side = 0; side < grid_demo::side_count; ++side) {
                    GameObject* slab = t.walls_s->db_go_walls[static_cast<std::size_t>(side)].get();
                    const bool alongX = side == 1 || side == 3;  // walls on sides 1 and 3 run along x
                    const glm::vec2 step = glm::vec2(grid_demo::side_step(side));
                    slab->transform().SetLocalPosition({step.x * half.x, h * 0.5f, step.y * half.y});
                    // The extra w makes neighbouring slabs overlap and fill the corners: a 1 m
                    // cell with 0.1 m walls gets slabs 1.1 m long. Their centres lie on the cell's
                    // edge at half height, so they stand on the ground.
                    const glm::vec3 size = alongX ? glm::vec3(look.cell.x + w, h, w) : glm::vec3(w, h, look.cell.y + w);
                    AddMesh(*slab, "Mesh", engine::PrimitiveType::Box, glm::vec3(0.0f), size, wall);
                }
            }};
}

grid_demo::character& BuildGridWalker(engine::Color col, bool visuals) {
    GameObject* root = GameObject::Create("Walker");
    auto* walker = root->AddComponent<grid_demo::character>();
    walker->col = col;
    // The body turns about the walker's own origin; its meshes stand up from there.
    GameObject* body = GameObject::Create("Body", &root->transform());
    walker->tr_body = &body->transform();
    if (visuals) {
        const Material skin = Material::Solid(col);
        AddMesh(*body, "Torso", engine::PrimitiveType::Capsule, {0.0f, kBodyHeight * 0.5f, 0.0f},
                {kBodyRadius * 2.0f, kBodyHeight * 0.5f, kBodyRadius * 2.0f}, skin);
        AddMesh(*body, "Nose", engine::PrimitiveType::Box, {0.0f, kBodyHeight * 0.72f, kBodyRadius},
                {0.14f, 0.14f, 0.3f}, Material::Solid(engine::Color(0.12f, 0.12f, 0.14f)));
    }
    // The markers must exist before the goal is looked up by index below, and their order is the
    // index that the character uses.
    for (int i = 0; i < 5; ++i) {
        GameObject* marker = GameObject::Create("Move" + std::to_string(i), &root->transform());
        walker->db_moves.emplace_back(&marker->transform());
    }
    GameObject* goal = &walker->db_moves[grid_demo::character::destination_marker]->gameObject();
    if (visuals) {
        Material ring = Material::Solid(kRingColor);
        ring.unlit = true;
        AddMesh(*goal, "Ring", engine::PrimitiveType::Cylinder, {0.0f, 0.03f, 0.0f}, {0.6f, 0.02f, 0.6f}, ring);
    }
    // Hides the ring too, as it is a child of the marker.
    goal->SetActive(false);
    return *walker;
}

// Sets absolute scales, so it can be called again whenever big changes. A big walker's body
// becomes 1.1 * 1.4 = 1.54 m tall, and its ring 1.2 across instead of 0.6.
void SizeGridWalker(grid_demo::character& walker) {
    const float across = walker.big ? 2.0f : 1.0f;
    if (engine::Transform* body = walker.tr_body.get()) body->SetLocalScale({across, walker.big ? 1.4f : 1.0f, across});
    if (engine::Transform* goal = walker.db_moves[grid_demo::character::destination_marker].get()) {
        goal->SetLocalScale({across, 1.0f, across});
    }
}

}  // namespace scenes
