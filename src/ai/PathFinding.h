#pragma once
// Route planning for one AI vehicle: from the waypoint nearest the vehicle to the waypoint
// nearest a destination, the shortest route over the scene's waypoint graph is written as a
// smooth spline into the vehicle's progress tracker, which path-follow driving then follows.
#include <vector>

#include <glm/glm.hpp>

#include "ai/WaypointSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Spline.h"

namespace OrvaneVehicleAi {

class AIVehicleController;
class PathProgressTracker;

class PathFinding : public engine::Component {
public:
    engine::Ref<OrvaneVehicleAi::waypointSystem> waypointSystem;            // The graph
    engine::Ref<AIVehicleController> aiVehicleController;   // Its vehicleTransform is where routes start
    engine::Ref<PathProgressTracker> pathProgressTracker;   // Its container receives the route
    std::vector<engine::Ref<waypoint>> waypoints;           // The last planned route, start first

    // Plans from the vehicle to the destination and writes the route into the tracker's
    // container. False, with the container untouched, when there is no graph, no waypoint or
    // no route; the caller resets the tracker.
    bool FindPath(glm::vec3 destination);
    bool FindPathWithTarget(glm::vec3 target) { return FindPath(target); }
    // Writes the spline into the first spline of the tracker's container, in the container's
    // space (its position taken off; rotation and scale are not undone). False without a container.
    bool SetPath(const engine::Spline& spline);
};

}  // namespace OrvaneVehicleAi
