#pragma once
// The static world of the city scene "OpenWorld": a five-by-five grid of blocks with a ring road,
// buildings, three plazas with jumps, the parked bikes by the central plaza, the police car's
// start and spawn points, the waypoint graph of the streets, the traffic centre with its lanes, the minimap and two ad boards.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/TrafficSystem.h"
#include "scenes/world/CityGrid.h"
#include "scenes/world/WorldPieces.h"
#include "scenes/world/WorldPose.h"

namespace engine {
class Scene;
}

namespace OrvaneVehicleAi {
class waypointSystem;
}

namespace scenes {

// An open paved block with jumps, flush with the streets around it.
struct CityPlaza {
    std::string name;     // Object name
    glm::vec2 min{0.0f};  // Corner with the smallest x and z (m)
    glm::vec2 max{0.0f};  // Opposite corner (m)
    bool fountain = false;  // A fountain stands in the middle

    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// A lane of the traffic stand-in, as handed to TrafficSystem::AddLane.
struct TrafficLanePath {
    std::vector<glm::vec3> points;  // Along the direction of travel (m)
    bool loop = true;               // The last point joins the first
};

struct CityWorld {
    engine::Ref<engine::GameObject> root;           // "CityWorld": every static piece is below it
    CityGrid grid;                                  // The street plan
    WorldPose start;                                // On the street south of the central plaza, facing east
    engine::Ref<engine::Transform> startPoint;      // "BikeStartPos", standing at `start`
    std::vector<WorldPose> placeholderSpots;        // Five parked-bike spots in the central plaza
    WorldPose playerSpawn;                          // The on-foot player, facing the parked bikes
    WorldPose policeCarStart;                       // Where the police car waits, inactive, before a chase
    std::vector<engine::Ref<engine::Transform>> policeSpawnPoints;  // Eight, on streets all over the city
    std::vector<CityPlaza> plazas;                  // The central plaza first
    std::vector<JumpRampPlacement> jumpRamps;       // Every jump of the plazas
    std::vector<TrafficLanePath> trafficLanes;      // Loops round three rings of streets, both ways
    engine::Ref<OrvaneVehicleAi::waypointSystem> waypoints;  // On "Waypoints": crossings and mid-blocks, linked along the streets
    engine::Ref<engine::TrafficSystem> traffic;     // On "TrafficCentre", with the lanes added
    engine::Ref<engine::Minimap> minimap;           // On "Minimap"; the game sets its target
    engine::Ref<engine::GameObject> adCity1;        // "Im_city_mod1", inactive
    engine::Ref<engine::GameObject> adCity2;        // "Im_city_mod2", inactive
    engine::Ref<engine::Light> sun;                 // The scene's main light (shadows on)
};

// Builds the world into `scene` and sets the sky and fog. The ground and the jumps are tagged
// "Ground"; everything is static and on the "Default" layer except the ad boards' triggers.
CityWorld BuildCityWorld(engine::Scene& scene);

}  // namespace scenes
