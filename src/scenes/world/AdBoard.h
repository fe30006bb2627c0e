#pragma once
// An in-world ad board: a post and a panel facing the road, with a trigger volume over the road
// in front so the board notices riders passing. Built inactive; the game switches it on.
#include <string>

#include <glm/glm.hpp>

#include "scenes/world/WorldPose.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace scenes {

struct AdBoardShape {
    float panelWidth = 7.0f;          // (m)
    float panelHeight = 3.5f;         // (m)
    float clearance = 1.8f;           // Ground to the bottom of the panel (m)
    glm::vec3 triggerSize{26.0f, 8.0f, 22.0f};  // Volume in front of the panel: across, up, out (m)
};

// The board's root object is named `name`, stands at `pose` with the panel facing along the
// pose's facing, lies on the "Ignore Raycast" layer (its trigger must not block ground or
// free-spot probes) and starts inactive. Children: "Post" (solid) and "Panel".
engine::GameObject* BuildAdBoard(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                 const WorldPose& pose, const AdBoardShape& shape = {});

}  // namespace scenes
