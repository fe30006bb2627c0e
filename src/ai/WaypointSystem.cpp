/*
 * Answers graph queries from the waypoints' current positions, keeping no cache, so a moved
 * waypoint counts from the next call. GetShortestPath records a predecessor for each waypoint it
 * reaches and hands that map to ReconstructPath, which turns it into the list that
 * CreateSplineFromPath and RouteLength take. Routes hold plain pointers, so they are good only
 * while their waypoints live.
 */
#include "ai/WaypointSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace OrvaneVehicleAi {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kGroundProbe = 1000.0f;  // (m)
}  // namespace

waypoint* waypointSystem::GetNearestWaypoint(glm::vec3 position) const {
    waypoint* best = nullptr;
    float bestDistance = kInfinity;
    for (const auto& w : waypoints) {
        if (!w) continue;
        const float d = glm::distance(w->Position(), position);
        if (d < bestDistance) {
            best = w.get();
            bestDistance = d;
        }
    }
    return best;
}

std::optional<Route> waypointSystem::GetShortestPath(waypoint* start, waypoint* goal) const {
    if (!start || !goal) return std::nullopt;
    // Waypoints outside the list are scored infinity until reached, like the listed ones.
    std::unordered_map<waypoint*, float> score;
    for (const auto& w : waypoints) {
        if (w) score[w.get()] = kInfinity;
    }
    auto scoreOf = [&](waypoint* w) {
        const auto it = score.find(w);
        return it == score.end() ? kInfinity : it->second;
    };
    // With start equal to goal the first pick is already the goal, and the route is that one
    // waypoint.
    score[start] = 0.0f;
    std::unordered_map<waypoint*, waypoint*> cameFrom;
    std::vector<waypoint*> open{start};
    while (!open.empty()) {
        // A stable sort keeps the pick among equal scores reproducible.
        std::stable_sort(open.begin(), open.end(), [&](waypoint* a, waypoint* b) { return scoreOf(a) < scoreOf(b); });
        waypoint* current = open.front();
        // The goal counts when picked, not when first reached, as its score may still fall. With
        // S-A 3, A-G 10, S-B 6 and B-G 5, G is scored 13 through A, then lowered to 11 through B
        // before it is picked.
        if (current == goal) return ReconstructPath(cameFrom, goal);
        open.erase(open.begin());
        const float base = scoreOf(current);
        const glm::vec3 from = current->Position();
        for (const auto& link : current->connections) {
            waypoint* next = link.get();
            if (!next) continue;
            const float candidate = base + glm::distance(from, next->Position());
            // Only a strictly shorter way replaces a predecessor. No distance is negative, so
            // start keeps score 0, never gains a predecessor, and ends the walk back.
            if (!(candidate < scoreOf(next))) continue;
            cameFrom[next] = current;
            score[next] = candidate;
            if (std::find(open.begin(), open.end(), next) == open.end()) open.push_back(next);
        }
    }
    return std::nullopt;
}

Route waypointSystem::ReconstructPath(const std::unordered_map<waypoint*, waypoint*>& cameFrom, waypoint* goal) {
    Route route{goal};
    // The walk stops at the first waypoint without a predecessor. A map of N entries links at most
    // N + 1 different waypoints, hence the size limit below.
    for (auto it = cameFrom.find(goal); it != cameFrom.end(); it = cameFrom.find(route.front())) {
        route.insert(route.begin(), it->second);
        // A predecessor chain cannot loop when scores only fall, but a hand-made map might.
        if (route.size() > cameFrom.size() + 1) break;
    }
    return route;
}

engine::Spline waypointSystem::CreateSplineFromPath(const Route& route) {
    engine::Spline spline;
    for (const waypoint* w : route) {
        if (w) spline.Add(w->Position(), engine::TangentMode::AutoSmooth);
    }
    spline.SetTangentMode(engine::TangentMode::AutoSmooth);
    return spline;
}

float waypointSystem::RouteLength(const Route& route) {
    float length = 0.0f;
    // Routes of no or one waypoint give 0. Entries must not be null here, while
    // CreateSplineFromPath skips null ones.
    for (std::size_t i = 1; i < route.size(); ++i) length += glm::distance(route[i - 1]->Position(), route[i]->Position());
    return length;
}

void waypointSystem::AlignWaypointsToGround() {
    for (const auto& w : waypoints) {
        if (!w) continue;
        engine::RaycastHit hit;
        // All layers count, not just roads. A miss leaves the waypoint where it is.
        if (engine::Physics::Raycast(w->Position(), glm::vec3(0.0f, -1.0f, 0.0f), hit, kGroundProbe, engine::Physics::AllLayers)) {
            w->transform().SetPosition(hit.point);
        }
    }
}

waypoint* waypointSystem::GetWaypointAtPosition(glm::vec3 position) const {
    for (const auto& w : waypoints) {
        if (w && glm::distance(w->Position(), position) < handleSize) return w.get();
    }
    return nullptr;
}

void waypointSystem::RenameWaypoints() {
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        // Empty entries still use up their number: with entry 1 empty, the names run 0, 2.
        if (waypoints[i]) waypoints[i]->gameObject().name = "Waypoint " + std::to_string(i);
    }
}

}  // namespace OrvaneVehicleAi
