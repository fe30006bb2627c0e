/*
 * Moves the walker along a stored path and turns its body toward where it goes. move_tile copies
 * the destination's path into walk_ and places the markers; Update then heads for the waypoint
 * marker each frame and calls arrive on reaching it. arrive either sets the next waypoint or ends
 * the walk and has grid_manager refresh paths and colours. num_tile indexes walk_, a copy that
 * keeps the walk independent of later changes to the stored paths.
 */
#include "grid_demo/character.h"

#include <glm/geometric.hpp>

#include "grid_demo/efind_path.h"
#include "grid_demo/footprint.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"

namespace grid_demo {

namespace {
constexpr float walk_speed = 2.0f;       // units/s
constexpr float arrival_distance = 0.001f;
}  // namespace

engine::Transform* character::marker(int index) const {
    if (index < 0 || index >= static_cast<int>(db_moves.size())) return nullptr;
    return db_moves[static_cast<std::size_t>(index)].get();
}

glm::vec3 character::stand_point(const tile& t) const {
    return big ? footprint_centre(t) : t.transform().position();
}

void character::place_on(tile& t) {
    tile_s = &t;
    transform().SetPosition(stand_point(t));
}

void character::put_waypoint(const tile& t) {
    glm::vec3 point = stand_point(t);
    // The walker's own height replaces the tile's, so the walk stays level and the arrival
    // distance has no vertical part.
    point.y = transform().position().y;
    for (int index : {next_waypoint_marker, look_marker}) {
        if (engine::Transform* m = marker(index)) m->SetPosition(point);
    }
}

void character::move_tile(tile* destination) {
    if (!destination) return;
    const std::vector<tile*> path = destination->db_path_lowest();
    // Nothing has been changed up to here, so a tile without a path leaves the walker's state as
    // it was.
    if (path.empty()) return;
    tar_tile_s = destination;
    num_tile = 0;
    walk_.assign(path.begin(), path.end());
    // The markers stay where they are put while the walker moves away from them.
    for (int index : {next_waypoint_marker, look_marker, destination_marker}) {
        if (engine::Transform* m = marker(index)) m->SetParent(nullptr);
    }
    move_speed = walk_speed;
    if (engine::Transform* goal = marker(destination_marker)) {
        goal->SetPosition(stand_point(*destination));
        goal->gameObject().SetActive(true);
    }
    put_waypoint(*path.front());
    moving_tiles = true;
    body_looking = true;
    moving = true;
}

void character::Update() {
    const float dt = engine::Time::deltaTime();
    if (body_looking) turn_body(dt);
    if (!moving) return;
    engine::Transform* waypoint = marker(next_waypoint_marker);
    // Without a waypoint marker each frame counts as an arrival, so the walk runs out instead of
    // leaving moving set for good.
    if (!waypoint) {
        arrive();
        return;
    }
    const glm::vec3 target = waypoint->position();
    const glm::vec3 here = engine::MoveTowards(transform().position(), target, move_speed * dt);
    transform().SetPosition(here);
    // Arrival is judged on the walker itself, the thing that moves: a body set off its
    // origin would otherwise never come within reach and the walk would never end.
    if (glm::distance(here, target) < arrival_distance) arrive();
}

void character::turn_body(float dt) {
    engine::Transform* body = tr_body.get();
    engine::Transform* look = marker(look_marker);
    if (!body || !look) return;
    const glm::vec3 toward = look->position() - body->position();
    // The half makes the default rotate_speed of 6 turn at 3 radians per second: a frame of 0.02 s
    // turns at most 0.06.
    const glm::vec3 facing = engine::RotateTowards(body->forward(), toward, rotate_speed * dt * 0.5f, 0.0f);
    const glm::vec3 flat{facing.x, 0.0f, facing.z};
    // Standing on the look marker (after every walk) leaves no direction to turn to.
    if (glm::dot(flat, flat) < 1e-12f) return;
    body->SetRotation(engine::LookRotation(flat));
}

// Records the reached tile first, because a search started below begins at tile_s. With three
// tiles in walk_, arrivals at index 0 and 1 set the next waypoint and the one at index 2 ends the
// walk.
void character::arrive() {
    const std::size_t index = static_cast<std::size_t>(num_tile);
    if (index < walk_.size() && walk_[index]) tile_s = walk_[index];
    const bool more = moving_tiles && index + 1 < walk_.size() && walk_[index + 1];
    if (more) {
        ++num_tile;
        put_waypoint(*walk_[index + 1]);
        return;
    }
    if (engine::Transform* goal = marker(destination_marker)) goal->gameObject().SetActive(false);
    // Must be cleared before hover_tile, which stops early while the walker moves and would leave
    // the path undrawn. The search also precedes it, since hovering reads the stored paths.
    moving = false;
    moving_tiles = false;
    walk_.clear();
    if (grid_manager* gm = gm_s.get()) {
        if (is_static(gm->find_path)) gm->find_paths_static(*this);
        gm->hover_tile(selected_tile_s.get());
    }
}

}  // namespace grid_demo
