#pragma once
// The on-foot player: a capsule character tagged "Player" with its input record, its camera
// target and a third-person follow camera, a simple body and footstep and landing sounds.
// The scene supplies the main camera (tagged "MainCamera", with a CameraBrain).
#include <glm/vec3.hpp>

#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

class OnFootController;

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace scenes {

struct OnFootPrefabOptions {
    bool visuals = true;   // build the body meshes
    bool animator = true;  // walking and landing states that fire the sound events
    // Layer of the character. Ray casts ignore it, and it is left out of its own ground layers.
    int layer = 2;
};

// Names of the prefab's parts.
inline constexpr const char* kOnFootName = "Player";
inline constexpr const char* kOnFootCameraRoot = "PlayerCameraRoot";
inline constexpr const char* kOnFootFollowCamera = "PlayerFollowCamera";
inline constexpr const char* kOnFootLookAhead = "PlayerLookAhead";

engine::Prefab MakeOnFootPrefab(const OnFootPrefabOptions& options = {});

// Instantiates the character standing at `position`, facing `headingDegrees`.
engine::GameObject* SpawnOnFoot(const OnFootPrefabOptions& options, glm::vec3 position, float headingDegrees = 0.0f);

// The follow camera of a spawned character (the game switches it off while riding).
engine::VirtualCamera* OnFootFollowCamera(const engine::GameObject& player);

}  // namespace scenes
