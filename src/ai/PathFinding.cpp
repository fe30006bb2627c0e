/*
 * Planning and writing are separate steps: FindPath snaps both ends to waypoints, asks the graph
 * for the route and hands the resulting spline to SetPath, which can also be called alone with any
 * spline. Each failed check returns false before the tracker's spline is touched. Neither step
 * resets the tracker, whose measured length and progress still belong to the old path until
 * ResetProgress runs.
 */
#include "ai/PathFinding.h"

#include "ai/AIVehicleController.h"
#include "ai/PathProgressTracker.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

namespace OrvaneVehicleAi {

bool PathFinding::FindPath(glm::vec3 destination) {
    const OrvaneVehicleAi::waypointSystem* graph = waypointSystem.get();
    if (!graph) {
        engine::Debug::LogWarning("[PathFinding] no waypoint system to plan on");
        return false;
    }
    const AIVehicleController* driver = aiVehicleController.get();
    const glm::vec3 from =
        driver && driver->vehicleTransform ? driver->vehicleTransform->position() : transform().position();
    waypoint* start = graph->GetNearestWaypoint(from);
    waypoint* goal = graph->GetNearestWaypoint(destination);
    if (!start || !goal) return false;
    const std::optional<Route> route = graph->GetShortestPath(start, goal);
    if (!route) return false;
    // Stored before SetPath runs, so the list holds the new route even when SetPath then returns
    // false.
    waypoints.assign(route->begin(), route->end());
    return SetPath(waypointSystem::CreateSplineFromPath(*route));
}

bool PathFinding::SetPath(const engine::Spline& spline) {
    PathProgressTracker* tracker = pathProgressTracker.get();
    if (!tracker || !tracker->splineContainer) {
        engine::Debug::LogError("SplineContainer not assigned.");
        return false;
    }
    engine::SplineContainer& container = *tracker->splineContainer;
    // The very spline the tracker follows is refilled; an empty container gets its first one.
    engine::Spline* path = container.GetSpline(0);
    if (!path) path = &container.AddSpline();
    path->Clear();
    const glm::vec3 origin = container.position();
    for (const engine::BezierKnot& knot : spline.knots()) {
        engine::BezierKnot copy = knot;
        copy.position -= origin;
        path->Add(copy, engine::TangentMode::Broken);
    }
    // Smoothed once at the end, because an automatic tangent depends on the neighbouring knots,
    // which are all in place only now.
    path->SetTangentMode(engine::TangentMode::AutoSmooth);
    return true;
}

}  // namespace OrvaneVehicleAi
