/*
 * Decides which blocks count as plazas and furnishes them with paving, four planters with trees
 * and, where asked for, a fountain. Each plaza gets an object that holds its own pieces, but the
 * trees of all plazas are gathered in one mesh and added once after the loop. The plaza objects
 * are not moved here, so their children are laid out in the same coordinates as the plazas
 * themselves.
 */
#include "scenes/world/CityParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"
#include "scenes/world/WorldPieces.h"

namespace scenes::city {

namespace {
using engine::Color;
using engine::Material;

constexpr float kPavingLift = 0.03f;   // Over the asphalt (m)
// With a 3 m planter this leaves 3.5 m free between it and the plaza's edge.
constexpr float kPlanterInset = 5.0f;  // Plaza corner to a planter's centre (m)
constexpr float kPlanterSize = 3.0f;   // (m)
constexpr float kPlanterHeight = 0.8f; // (m)
constexpr float kFountainSize = 7.0f;  // Basin side (m)
}  // namespace

bool IsPlazaBlock(const std::vector<CityPlaza>& plazas, glm::vec2 blockMin) {
    for (const CityPlaza& p : plazas) {
        // Matches by position with half a metre of tolerance, since the corners are computed
        // floats. Blocks lie a whole block and street apart, so a neighbour cannot match by
        // accident.
        if (glm::distance(p.min, blockMin) < 0.5f) return true;
    }
    return false;
}

void BuildPlazaFurniture(engine::Scene& scene, engine::Transform* parent, const std::vector<CityPlaza>& plazas) {
    const Material stone = Material::GridLines(Color(0.7f, 0.68f, 0.64f), Color(0.55f, 0.53f, 0.5f), 1.0f, 0.05f);
    engine::Mesh trees;
    for (const CityPlaza& plaza : plazas) {
        engine::GameObject* object = scene.CreateGameObject(plaza.name, parent);
        engine::Mesh paving;
        WorldMeshes::AppendFloor(paving, plaza.min, plaza.max, kPavingLift, Color::White());
        AddMesh(*object, std::move(paving), Material::Checker(Color(0.78f, 0.7f, 0.56f), Color(0.7f, 0.62f, 0.5f), 2.0f),
                false);
        for (float x : {plaza.min.x + kPlanterInset, plaza.max.x - kPlanterInset}) {
            for (float z : {plaza.min.y + kPlanterInset, plaza.max.y - kPlanterInset}) {
                // Centred at half its height so that it stands on y = 0; the tree below starts at
                // the planter's top.
                AddStaticBlock(scene, &object->transform(), "Planter", "Untagged", {x, kPlanterHeight * 0.5f, z},
                               {kPlanterSize, kPlanterHeight, kPlanterSize}, stone);
                WorldMeshes::AppendTree(trees, {x, kPlanterHeight, z}, 6.5f, Color(0.2f, 0.5f, 0.2f));
            }
        }
        if (plaza.fountain) {
            const glm::vec2 c = plaza.centre();
            AddStaticBlock(scene, &object->transform(), "Fountain", "Untagged", {c.x, 0.35f, c.y},
                           {kFountainSize, 0.7f, kFountainSize}, stone);
            engine::GameObject* water = scene.CreateGameObject("Water", &object->transform());
            engine::Mesh pool;
            // The pool is inset 0.4 m to leave a rim, and at 0.72 m it lies just above the basin's
            // top at 0.7 m, which would otherwise hide it.
            WorldMeshes::AppendFloor(pool, c - glm::vec2(kFountainSize * 0.5f - 0.4f), c + glm::vec2(kFountainSize * 0.5f - 0.4f),
                                     0.72f, Color::White());
            // Spans y = 0.7 to 2.5, so it rises from the basin's top. It is part of the pool's
            // mesh and shares its material.
            WorldMeshes::AppendBox(pool, {c.x, 1.6f, c.y}, {0.8f, 1.8f, 0.8f}, Color(0.75f, 0.75f, 0.78f));
            engine::Material look = Material::Solid(Color(0.3f, 0.55f, 0.85f));
            look.emission = 0.15f;
            AddMesh(*water, std::move(pool), look);
        }
    }
    // Created even when there are no plazas, then with an empty mesh.
    engine::GameObject* grove = scene.CreateGameObject("PlazaTrees", parent);
    AddMesh(*grove, std::move(trees), Material::Solid(Color::White()));
}

}  // namespace scenes::city
