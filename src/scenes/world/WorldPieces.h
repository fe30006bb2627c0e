#pragma once
// Pieces both worlds are made of, each a static object that is drawn and collides.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "scenes/world/JumpRampShape.h"
#include "scenes/world/WorldPose.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace scenes {

// A solid box standing in the world: collider and mesh of `size`, centred at `center`, turned
// `yawDegrees` about y.
engine::GameObject* AddStaticBlock(engine::Scene& scene, engine::Transform* parent, std::string name,
                                   std::string tag, glm::vec3 center, glm::vec3 size, const engine::Material& look,
                                   float yawDegrees = 0.0f);

// The ground: a static slab tagged "Ground", `thickness` deep, whose top lies at y = 0 over the
// rectangle [min, max] of x and z. It casts no shadow (nothing lies below it).
engine::GameObject* AddGroundSlab(engine::Scene& scene, engine::Transform* parent, glm::vec2 min, glm::vec2 max,
                                  const engine::Material& look, float thickness = 2.0f);

// Table-top jumps as one object tagged "Ground": each stands with the foot of its take-off at a
// pose and jumps along the pose's facing.
struct JumpRampPlacement {
    WorldPose foot;        // Foot of the take-off, facing the jump
    JumpRampShape shape;   // Measures
};
engine::GameObject* AddJumpRamps(engine::Scene& scene, engine::Transform* parent, std::string name,
                                 const std::vector<JumpRampPlacement>& ramps);

}  // namespace scenes
