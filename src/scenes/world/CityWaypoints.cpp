/*
 * Builds the street graph in two passes: first a waypoint on every crossing, kept in a lookup
 * table, then the mid-block points, which find their crossings in that table and are linked to
 * them both ways. The system's list grows in creation order, so with 5 blocks it holds 36
 * crossings followed by 60 mid-block points.
 */
#include "scenes/world/CityWaypoints.h"

#include <vector>

#include <fmt/format.h>

#include "ai/Waypoint.h"
#include "ai/WaypointSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace scenes {

namespace {

using OrvaneVehicleAi::waypoint;

void Link(waypoint* a, waypoint* b) {
    a->connections.emplace_back(b);
    b->connections.emplace_back(a);
}

}  // namespace

engine::Ref<OrvaneVehicleAi::waypointSystem> BuildCityWaypoints(engine::Scene& scene, engine::Transform* parent,
                                                                const CityGrid& grid) {
    engine::GameObject* root = scene.CreateGameObject("Waypoints", parent);
    auto* system = root->AddComponent<OrvaneVehicleAi::waypointSystem>();
    auto make = [&](glm::vec3 at) {
        engine::GameObject* go = scene.CreateGameObject("Waypoint", &root->transform());
        go->transform().SetPosition(at);
        auto* w = go->AddComponent<waypoint>();
        system->waypoints.emplace_back(w);
        return w;
    };
    const int n = grid.blocks;
    std::vector<waypoint*> crossing(static_cast<std::size_t>((n + 1) * (n + 1)));
    // Returns a reference, so one lookup fills the table in the first pass and reads it in the
    // second.
    auto at = [&](int i, int j) -> waypoint*& { return crossing[static_cast<std::size_t>(j * (n + 1) + i)]; };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) at(i, j) = make({grid.Street(i), 0.0f, grid.Street(j)});
    }
    // Mid-block points keep a route's spline on the street between two crossings.
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i < n; ++i) {
            waypoint* along = make({grid.BlockMiddle(i), 0.0f, grid.Street(j)});
            Link(at(i, j), along);
            Link(along, at(i + 1, j));
            // Swapping the indices covers the streets along z in the same loop: j picks the
            // street, i the block.
            waypoint* across = make({grid.Street(j), 0.0f, grid.BlockMiddle(i)});
            Link(at(j, i), across);
            Link(across, at(j, i + 1));
        }
    }
    system->RenameWaypoints();
    return system;
}

}  // namespace scenes
