#pragma once
// The look of the bike: frame, tank, seat, fork and tyres. Meshes only, no colliders, so the
// ride is the same with or without them. The rider is built on its own (RiderRig).
#include "platform/render/Color.h"

namespace engine {
class GameObject;
}

namespace scenes {

struct BikeVisualParts {
    engine::GameObject* body = nullptr;          // the bike root
    engine::GameObject* handles = nullptr;       // turned by steering
    engine::GameObject* frontWheelSpin = nullptr;  // spins with the wheel
    engine::GameObject* rearPhysicsWheel = nullptr;
    engine::GameObject* forkTubes = nullptr;     // at the front axle, turned with the bars
    engine::GameObject* swingArm = nullptr;      // at the arm's pivot
    engine::GameObject* rearSpring = nullptr;    // at the spring's top mount, squeezed along y
    engine::Color paint{0.85f, 0.12f, 0.10f};    // tank and tail
};

void AddBikeVisuals(const BikeVisualParts& parts);

}  // namespace scenes
