#pragma once
// The pieces the city is built from, each laid out from the street plan.
#include <vector>

#include "scenes/world/CityGrid.h"
#include "scenes/world/CityWorld.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace scenes::city {

// Whether the block whose smallest corner is `blockMin` is one of the plazas.
bool IsPlazaBlock(const std::vector<CityPlaza>& plazas, glm::vec2 blockMin);

// Asphalt ground, pavements round the blocks, lane paint and crossings, the wall round the city.
void BuildStreets(engine::Scene& scene, engine::Transform* parent, const CityGrid& grid,
                  const std::vector<CityPlaza>& plazas);
// Buildings on every block that is not a plaza, and a skyline beyond the wall.
void BuildBuildings(engine::Scene& scene, engine::Transform* parent, const CityGrid& grid,
                    const std::vector<CityPlaza>& plazas);
// Paving, planters with trees and the fountain of each plaza; the jumps are added by the caller.
void BuildPlazaFurniture(engine::Scene& scene, engine::Transform* parent, const std::vector<CityPlaza>& plazas);

}  // namespace scenes::city
