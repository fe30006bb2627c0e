#pragma once
// The city scene "OpenWorld": the street grid with its plazas and jumps, the parked bikes in the
// central plaza, the police car waiting at its start with the chase's spawn points, the traffic
// centre and the minimap, the on-foot player, the riding HUD and the city's ad boards.
#include <vector>

#include "platform/core/Ref.h"
#include "scenes/GameSceneKit.h"
#include "scenes/prefabs/PlaceholderPrefab.h"

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kOpenWorldBuildIndex = 4;
inline constexpr const char* kOpenWorldSceneName = "OpenWorld";

// The bikes parked in the central plaza.
const std::vector<BikeOffer>& CityBikes();

struct OpenWorldParts {
    GameSceneParts game;
    engine::Ref<engine::GameObject> policeCar;  // "PoliceCar", inactive until a chase
};

// The registered scene.
void BuildOpenWorld(engine::Scene& scene);
OpenWorldParts BuildOpenWorldWith(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace scenes
