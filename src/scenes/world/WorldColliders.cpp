/*
 * Attaches box, mesh and trigger colliders to existing world objects, each call adding one new
 * component, so repeated calls stack colliders instead of replacing them.
 */
#include "scenes/world/WorldColliders.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace scenes {

void AddBoxCollider(engine::GameObject& object, glm::vec3 size, glm::vec3 center) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
}

void AddMeshCollider(engine::GameObject& object, std::shared_ptr<const engine::CollisionMesh> mesh) {
    // Passes on shared ownership, so the caller may drop its own pointer afterwards.
    object.AddComponent<engine::MeshCollider>()->SetMesh(std::move(mesh));
}

void AddTriggerBox(engine::GameObject& object, glm::vec3 size, glm::vec3 center) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter(center);
}

}  // namespace scenes
