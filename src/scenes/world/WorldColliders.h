#pragma once
// Physics side of the static worlds: static colliders on world objects.
#include <memory>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
struct CollisionMesh;
}  // namespace engine

namespace scenes {

// A solid box of `size` centred at `center` in the object's space.
void AddBoxCollider(engine::GameObject& object, glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));
// A static triangle mesh in the object's space.
void AddMeshCollider(engine::GameObject& object, std::shared_ptr<const engine::CollisionMesh> mesh);
// A trigger volume that pushes nothing (ad boards notice riders passing with it).
void AddTriggerBox(engine::GameObject& object, glm::vec3 size, glm::vec3 center);

}  // namespace scenes
