#pragma once
// Meshes of the test-ride world. Kept apart from the collider code: the render and physics
// headers must not meet in one source file (both declare an engine::Bounds).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Material.h"

namespace engine {
class GameObject;
}

namespace scenes {

// A box mesh of `size` on a child of `object` (whose own scale stays 1 for its collider).
void AddBoxMesh(engine::GameObject& object, glm::vec3 size, const engine::Material& look);
// The sun, shining along `rotation`'s forward axis.
void AddSun(glm::quat rotation);
// The rendering camera, tagged "MainCamera".
engine::GameObject* AddMainCamera(float farClip);

}  // namespace scenes
