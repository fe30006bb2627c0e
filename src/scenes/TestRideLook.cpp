/*
 * Creates the drawn side of the test ride: box meshes, a sun and the main camera, each as a new
 * game object.
 */
#include "scenes/TestRideLook.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

void AddBoxMesh(engine::GameObject& object, glm::vec3 size, const engine::Material& look) {
    engine::GameObject* mesh = engine::GameObject::Create("Mesh", &object.transform());
    // The size goes on the child, so other children of the object are not stretched by it.
    mesh->transform().SetLocalScale(size);
    mesh->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, look);
}

void AddSun(glm::quat rotation) {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetRotation(rotation);
    sun->AddComponent<engine::Light>();
}

engine::GameObject* AddMainCamera(float farClip) {
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    // Callers place the returned camera themselves; the test ride also adds its chase behaviours
    // to it.
    camera->AddComponent<engine::Camera>()->farClipPlane = farClip;
    return camera;
}

}  // namespace scenes
