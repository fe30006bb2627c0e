/*
 * Builds the rider's skeleton and meshes under the character's root and connects them to the gait
 * that moves them.
 */
#include "scenes/prefabs/OnFootBody.h"

#include "game/OnFootGait.h"
#include "platform/anim/RiderSkeleton.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "scenes/prefabs/RiderModel.h"

namespace scenes {

namespace {

void SetLayer(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (engine::Transform* child : object.transform().children()) SetLayer(child->gameObject(), layer);
}

}  // namespace

void AddOnFootBody(engine::GameObject& root, int layer) {
    engine::GameObject* body = rider::Empty(root.transform(), "Body");
    engine::RiderSkeleton& skeleton = engine::RiderSkeleton::Create(body->transform(), rider::Bones());
    rider::AddRiderMeshes(skeleton);
    // Runs after the meshes are added, because it reaches only children that already exist.
    SetLayer(*body, layer);
    auto* gait = root.AddComponent<OnFootGait>();
    gait->skeleton = &skeleton;
    // Looked up once here, so the root needs its CharacterController before this call.
    gait->controller = root.GetComponent<engine::CharacterController>();
}

}  // namespace scenes
