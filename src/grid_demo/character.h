#pragma once
// The walker: stands on one tile (or a 2 × 2 square when big), turns its body toward where it
// goes and walks the stored path tile by tile, following its markers.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Color.h"

namespace grid_demo {

class grid_manager;
class tile;

class character : public engine::Component {
public:
    // Markers in db_moves.
    static constexpr int next_waypoint_marker = 0;
    static constexpr int look_marker = 1;
    static constexpr int destination_marker = 4;

    engine::Ref<grid_manager> gm_s;
    bool big = false;             // covers its tile (the anchor) and the anchor's side-1, diagonal and side-2 tiles
    bool body_looking = false;    // the body turns toward the look marker each frame (from the first walk on)
    bool moving = false;          // a walk is in progress
    bool moving_tiles = false;    // the walk goes on along the stored path
    float move_speed = 2.0f;      // walking speed (units/s), set again at every walk
    float rotate_speed = 6.0f;    // turning speed (twice the radians per second the body turns)
    engine::Color col{0.1f, 0.75f, 0.3f, 1.0f};  // colour of its tiles and paths
    engine::Ref<engine::Transform> tr_body;      // the body that turns
    engine::Ref<tile> tile_s;           // the tile it stands on (its anchor when big)
    engine::Ref<tile> tar_tile_s;       // destination of the current walk
    engine::Ref<tile> selected_tile_s;  // the tile last hovered
    std::vector<engine::Ref<engine::Transform>> db_moves;  // markers: 0 next waypoint, 1 look target, 4 destination
    int max_tiles = 7;                  // step limit of mode max_tiles
    int num_tile = 0;                   // index of the current waypoint in the destination's path

    // Starts a walk to `destination` along its stored path; a tile without one is ignored.
    void move_tile(tile* destination);

    // Where the walker stands on `t`: the tile's position, or its footprint's centre when big.
    glm::vec3 stand_point(const tile& t) const;
    // Puts the walker on `t` at once (the start and a change of size).
    void place_on(tile& t);

    void Update() override;

private:
    engine::Transform* marker(int index) const;
    void put_waypoint(const tile& t);
    void turn_body(float dt);
    void arrive();

    // The destination's path as it was when the walk began.
    std::vector<engine::Ref<tile>> walk_;
};

}  // namespace grid_demo
