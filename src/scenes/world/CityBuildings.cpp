/*
 * Fills every block that is not a plaza with one large building or four smaller ones, then rings
 * the city with a drawn skyline. Footprints and heights are rolled into a list first; a second
 * pass gives each entry its own object and box collider, while the visible boxes all go into one
 * shared mesh. One random stream feeds both passes and the skyline, so adding, removing or
 * reordering a draw changes everything rolled after it.
 */
#include "scenes/world/CityParts.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/RandomStream.h"
#include "scenes/world/WorldColliders.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"

namespace scenes::city {

namespace {
using engine::Color;
using engine::Material;

constexpr float kSidewalk = 4.0f;   // Kerb to the building line (m)
constexpr float kAlley = 4.0f;      // Between the lots of a block (m)
// Rolled separately for each of the four sides, so a 26 m lot keeps a building at least 20 m wide.
constexpr float kMaxInset = 3.0f;   // A building stands up to this far back in its lot (m)
constexpr std::uint32_t kSeed = 11; // Same city every time

const Color kFacades[] = {Color(0.78f, 0.72f, 0.62f), Color(0.62f, 0.68f, 0.76f), Color(0.8f, 0.6f, 0.5f),
                          Color(0.7f, 0.74f, 0.7f),   Color(0.86f, 0.84f, 0.8f),  Color(0.55f, 0.6f, 0.68f)};

struct Building {
    // The y of these vectors is world z.
    glm::vec2 min, max;  // Footprint (m)
    float height;        // (m)
};
}  // namespace

void BuildBuildings(engine::Scene& scene, engine::Transform* parent, const CityGrid& grid,
                    const std::vector<CityPlaza>& plazas) {
    engine::RandomStream random(kSeed);
    std::vector<Building> buildings;
    const float half = grid.HalfExtent();
    for (int i = 0; i < grid.blocks; ++i) {
        for (int j = 0; j < grid.blocks; ++j) {
            const glm::vec2 block(grid.BlockStart(i), grid.BlockStart(j));
            // Skipped before any draw is made, so turning a block into a plaza also changes the
            // buildings of the blocks after it.
            if (IsPlazaBlock(plazas, block)) continue;
            const glm::vec2 inner = block + glm::vec2(kSidewalk);
            const float span = grid.blockSize - 2.0f * kSidewalk;
            // Taller towards the middle of the city.
            const float centrality = 1.0f - glm::length(block + glm::vec2(grid.blockSize * 0.5f)) / (half * 1.3f);
            // Each call draws afresh, so the four buildings of a block differ in height. With the
            // default grid the middle block has centrality 1 and reaches up to 69 m, a corner
            // block about 0.17 and 31 m. The clamp keeps a block far from the middle from getting
            // a negative bonus.
            auto height = [&] { return random.Range(10.0f, 24.0f) + random.value() * 45.0f * std::max(centrality, 0.0f); };
            if (random.value() < 0.25f) {
                buildings.push_back({inner + glm::vec2(2.0f), inner + glm::vec2(span - 2.0f), height() * 1.2f});
                continue;
            }
            // Two lots and the alley fill the span: with 64 m blocks, 56 = 26 + 4 + 26.
            const float lot = (span - kAlley) * 0.5f;
            for (int a = 0; a < 2; ++a) {
                for (int b = 0; b < 2; ++b) {
                    const glm::vec2 min = inner + glm::vec2(a, b) * (lot + kAlley);
                    buildings.push_back({min + glm::vec2(random.Range(0.0f, kMaxInset), random.Range(0.0f, kMaxInset)),
                                         min + glm::vec2(lot) - glm::vec2(random.Range(0.0f, kMaxInset), random.Range(0.0f, kMaxInset)),
                                         height()});
                }
            }
        }
    }

    engine::GameObject* group = scene.CreateGameObject("Buildings", parent);
    engine::Mesh mesh;
    int index = 0;
    for (const Building& b : buildings) {
        const glm::vec3 size{b.max.x - b.min.x, b.height, b.max.y - b.min.y};
        const glm::vec3 center{(b.min.x + b.max.x) * 0.5f, b.height * 0.5f, (b.min.y + b.max.y) * 0.5f};
        engine::GameObject* body = scene.CreateGameObject(fmt::format("Building{}", ++index), &group->transform());
        body->tag = "Building";
        body->transform().SetPosition(center);
        AddBoxCollider(*body, size);
        // The 6 matches the number of entries in kFacades; change both together.
        const Color facade = kFacades[static_cast<std::size_t>(random.Range(0, 6))];
        WorldMeshes::AppendBox(mesh, center, size, facade);
        if (random.value() < 0.5f) {
            const glm::vec3 top{size.x * random.Range(0.3f, 0.5f), random.Range(2.0f, 4.0f), size.z * random.Range(0.3f, 0.5f)};
            // The roof block is centred half its own height above the roof so that it stands on
            // it. It is only drawn: the collider above covers the main box alone.
            WorldMeshes::AppendBox(mesh, {center.x, b.height + top.y * 0.5f, center.z}, top, Color(facade.r * 0.8f, facade.g * 0.8f, facade.b * 0.8f));
        }
    }
    // Dark window lines on the facades, tinted by each building's colour.
    AddMesh(*group, std::move(mesh), Material::GridLines(Color::White(), Color(0.36f, 0.41f, 0.5f), 3.2f, 0.55f));

    // A skyline beyond the wall, left to the fog.
    engine::Mesh skyline;
    for (int k = 0; k < 28; ++k) {
        // Steps are about 0.22 rad and the jitter at most 0.08 either way, so neighbours keep
        // their order round the ring and no wide gap opens.
        const float angle = static_cast<float>(k) / 28.0f * 2.0f * engine::Mathf::PI + random.Range(-0.08f, 0.08f);
        const float r = half + random.Range(90.0f, 220.0f);
        const glm::vec3 size{random.Range(20.0f, 45.0f), random.Range(30.0f, 110.0f), random.Range(20.0f, 45.0f)};
        WorldMeshes::AppendBox(skyline, {std::sin(angle) * r, size.y * 0.5f, std::cos(angle) * r}, size,
                               Color::Lerp(Color(0.55f, 0.6f, 0.68f), Color(0.7f, 0.72f, 0.75f), random.value()));
    }
    engine::GameObject* far = scene.CreateGameObject("Skyline", parent);
    AddMesh(*far, std::move(skyline), Material::GridLines(Color::White(), Color(0.4f, 0.45f, 0.52f), 4.0f, 1.0f), false);
}

}  // namespace scenes::city
