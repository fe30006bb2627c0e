#pragma once
// The test bike: a body on two physics wheels, tuned to ride well on the test-ride scene.
#include <optional>

#include <glm/vec3.hpp>

#include "platform/core/Prefab.h"
#include "platform/render/Color.h"
#include "scenes/prefabs/RideHud.h"

namespace scenes {

struct BikePrefabOptions {
    std::optional<RideHud> hud;    // touch controls to wire; none: the bike reads the keyboard
    bool isAI = false;             // ridden by the AI (no keyboard, no game rules)
    bool rider = true;             // seat the rider (posed skeleton; meshes with visuals)
    bool visuals = true;           // build the meshes
    engine::Color paint{0.85f, 0.12f, 0.10f};  // tank and tail
};

engine::Prefab MakeBikePrefab(const BikePrefabOptions& options);

// Instantiates the bike standing on the ground at `position`, facing `headingDegrees`.
engine::GameObject* SpawnBike(const BikePrefabOptions& options, glm::vec3 position, float headingDegrees = 0.0f);

}  // namespace scenes
