#pragma once
// The city's waypoint graph for route planning: a waypoint on every crossing and one in the
// middle of every street between two crossings, each linked both ways to its neighbours along
// the street's centre line.
#include "platform/core/Ref.h"
#include "scenes/world/CityGrid.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace OrvaneVehicleAi {
class waypointSystem;
}

namespace scenes {

// On "Waypoints" under `parent`; its waypoints are its children, crossings first.
engine::Ref<OrvaneVehicleAi::waypointSystem> BuildCityWaypoints(engine::Scene& scene, engine::Transform* parent,
                                                                const CityGrid& grid);

}  // namespace scenes
