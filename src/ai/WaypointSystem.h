#pragma once
// The waypoint graph of a scene and the route planning over it: the waypoint nearest a point,
// the shortest route between two waypoints (Dijkstra, straight-line edge lengths taken from
// the waypoints' current positions), the route as a smooth spline, and three authoring tools.
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "ai/Waypoint.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Spline.h"

namespace OrvaneVehicleAi {

// Start first, goal last, both included.
using Route = std::vector<waypoint*>;

class waypointSystem : public engine::Component {
public:
    std::vector<engine::Ref<waypoint>> waypoints;  // Every node, in a fixed order
    bool editMode = false;                          // Authoring state only
    float handleSize = 5.0f;                        // Pick radius of GetWaypointAtPosition (m)

    // The nearest waypoint by straight-line distance, the first in the list of equally near
    // ones; null when the graph is empty.
    waypoint* GetNearestWaypoint(glm::vec3 position) const;
    // The route of least total length, or none when the goal cannot be reached.
    std::optional<Route> GetShortestPath(waypoint* start, waypoint* goal) const;
    // The route ending at `goal`, walked back through the predecessors.
    static Route ReconstructPath(const std::unordered_map<waypoint*, waypoint*>& cameFrom, waypoint* goal);
    // One auto-smooth knot per route waypoint, at its world position.
    static engine::Spline CreateSplineFromPath(const Route& route);
    // Total straight-line length of a route (m).
    static float RouteLength(const Route& route);

    // Authoring tools.
    // Moves each waypoint onto whatever lies below it within 1000 m.
    void AlignWaypointsToGround();
    // The first waypoint strictly nearer than handleSize, or null.
    waypoint* GetWaypointAtPosition(glm::vec3 position) const;
    // "Waypoint 0", "Waypoint 1", ... in list order.
    void RenameWaypoints();
};

}  // namespace OrvaneVehicleAi
