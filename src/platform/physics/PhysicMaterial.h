#pragma once
// Surface of a collider. Shared between colliders and read at every contact, so a change
// made during a step takes effect on the next one.
#include <string>

namespace engine {

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;  // Friction while sliding; the pair uses the average of both colliders
    float staticFriction = 0.6f;   // Friction at rest; kept for game code, Bullet has one coefficient (see README)
    float bounciness = 0.0f;       // Restitution 0..1; the pair uses the average of both colliders
};

}  // namespace engine
