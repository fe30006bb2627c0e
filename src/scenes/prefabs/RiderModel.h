#pragma once
// The rider's body as the seated rider and its ragdoll share it: the skeleton's proportions,
// where it sits on the bike, and its meshes.
#include <string>

#include <glm/vec3.hpp>

#include "platform/anim/RiderSkeleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace scenes::rider {

// Where the skeleton's parent sits on the bike (bike axes, m): the hips come onto the seat.
inline constexpr glm::vec3 kSeat{0.0f, 0.0f, -0.3f};

// The rider's proportions; `boneTag` tags every bone (the ragdoll's followed copy).
engine::RiderSkeletonSettings Bones(std::string boneTag = {});

// An empty child at a local position.
engine::GameObject* Empty(engine::Transform& parent, std::string name, glm::vec3 position = glm::vec3(0.0f));

// Suit, helmet, gloves and boots on the bones, so they move with them.
void AddRiderMeshes(const engine::RiderSkeleton& skeleton);

}  // namespace scenes::rider
