#include "scenes/prefabs/OnFootPrefab.h"

#include <string>

#include "game/OnFootController.h"
#include "game/OnFootInputs.h"
#include "platform/anim/Animator.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CameraClearance.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "scenes/prefabs/OnFootAnimation.h"
#include "scenes/prefabs/OnFootBody.h"

namespace scenes {

namespace {

constexpr float kHeight = 1.8f;                      // (m)
constexpr float kRadius = 0.28f;                     // (m)
constexpr glm::vec3 kCapsuleCenter{0.0f, 0.93f, 0.0f};  // (m)
constexpr glm::vec3 kCameraRoot{0.0f, 1.375f, 0.0f};    // shoulder height (m)
// Behind, beside and well above the walker, in the camera root's turned frame (m): the view
// passes over its head and shoulder, so a bike ahead is not hidden behind the body.
constexpr glm::vec3 kCameraOffset{1.0f, 1.25f, -4.6f};
// What the camera aims at: a point on the way ahead, not the walker's back (camera root frame, m).
constexpr glm::vec3 kLookAhead{0.3f, -0.4f, 10.0f};

engine::GameObject* Child(engine::GameObject& parent, std::string name, glm::vec3 position, int layer) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    go->layer = layer;
    return go;
}

void BuildOnFoot(engine::GameObject& root, const OnFootPrefabOptions& options) {
    root.name = kOnFootName;
    root.tag = "Player";
    root.layer = options.layer;

    auto* capsule = root.AddComponent<engine::CharacterController>();
    capsule->height = kHeight;
    capsule->radius = kRadius;
    capsule->center = kCapsuleCenter;
    capsule->stepOffset = 0.25f;
    capsule->skinWidth = 0.04f;

    root.AddComponent<OnFootInputs>();
    if (options.animator) root.AddComponent<engine::Animator>()->SetController(MakeOnFootAnimatorController());

    engine::GameObject* cameraRoot = Child(root, kOnFootCameraRoot, kCameraRoot, options.layer);
    auto* controller = root.AddComponent<OnFootController>();
    controller->CameraTarget = cameraRoot;
    controller->GroundLayers = engine::Physics::DefaultRaycastLayers & ~(1 << options.layer);
    controller->FootstepAudioClips = {engine::ClipLibrary::Get("footstep"), engine::ClipLibrary::Get("footstep2")};
    controller->LandingAudioClip = engine::ClipLibrary::Get("landing");

    engine::GameObject* follow = Child(root, kOnFootFollowCamera, kCameraRoot + kCameraOffset, options.layer);
    auto* camera = follow->AddComponent<engine::VirtualCamera>();
    camera->Follow = &cameraRoot->transform();
    camera->LookAt = &Child(*cameraRoot, kOnFootLookAhead, kLookAhead, options.layer)->transform();
    camera->bindingMode = engine::BindingMode::LockToTarget;
    camera->followOffset = kCameraOffset;
    camera->damping = {0.1f, 0.1f, 0.1f};
    // Walls and buildings behind the walker pull the camera in rather than hiding the view.
    camera->placement = [](glm::vec3 pivot, glm::vec3 wanted) { return engine::ClearCameraPosition(pivot, wanted); };

    if (options.visuals) AddOnFootBody(root, options.layer);
}

}  // namespace

engine::Prefab MakeOnFootPrefab(const OnFootPrefabOptions& options) {
    return engine::Prefab{kOnFootName, [options](engine::GameObject& root) { BuildOnFoot(root, options); }};
}

engine::GameObject* SpawnOnFoot(const OnFootPrefabOptions& options, glm::vec3 position, float headingDegrees) {
    return engine::Instantiate(MakeOnFootPrefab(options), position, engine::Euler(0.0f, headingDegrees, 0.0f));
}

engine::VirtualCamera* OnFootFollowCamera(const engine::GameObject& player) {
    const engine::Transform* follow = player.transform().Find(kOnFootFollowCamera);
    return follow ? follow->gameObject().GetComponent<engine::VirtualCamera>() : nullptr;
}

}  // namespace scenes
