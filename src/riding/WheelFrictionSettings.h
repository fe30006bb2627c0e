#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "platform/physics/PhysicMaterial.h"

namespace TarvelScripts {

// Grip of the wheels; the materials are rewritten from the friction pairs every step, so a
// change in the scene takes effect at once.
struct WheelFrictionSettings {
    std::shared_ptr<engine::PhysicMaterial> fPhysicMaterial;  // Material of the front wheel colliders
    std::shared_ptr<engine::PhysicMaterial> rPhysicMaterial;  // Material of the rear wheel collider
    glm::vec2 fFriction{1.0f, 1.0f};  // Front: x static, y dynamic friction
    glm::vec2 rFriction{1.0f, 1.0f};  // Rear: x static, y dynamic friction
};

}  // namespace TarvelScripts
