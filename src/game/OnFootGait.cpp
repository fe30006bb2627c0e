/*
 * Poses the legs and arms from a cycle phase that advances with the ground covered. Each
 * LateUpdate reads the controller's horizontal speed, eases the swing strength toward it, advances
 * the phase and overwrites the limb rotations. Without a skeleton nothing advances.
 */
#include "game/OnFootGait.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/anim/RiderSkeleton.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CharacterController.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kEaseRate = 8.0f;  // how fast the swing grows and dies away (1/s)

}  // namespace

void OnFootGait::LateUpdate() {
    const engine::RiderSkeleton* body = skeleton.get();
    if (!body) return;
    const float dt = engine::Time::deltaTime();
    float speed = 0.0f;
    if (const engine::CharacterController* c = controller.get()) {
        const glm::vec3 v = c->velocity();
        speed = std::hypot(v.x, v.z);
    }
    const float target = fullStrideSpeed > 0.0f ? std::clamp(speed / fullStrideSpeed, 0.0f, 1.0f) : 0.0f;
    // The factor is capped at 1 so that a long frame lands on the target instead of overshooting
    // it.
    amount_ += (target - amount_) * std::min(1.0f, dt * kEaseRate);
    // At 1.5 m/s and a stride of 1.5 m the phase makes one full turn per second.
    if (strideLength > 0.0f) phase_ = std::fmod(phase_ + kTwoPi * speed / strideLength * dt, kTwoPi);

    const float swing = std::sin(phase_) * amount_;
    // The cosine is positive while the left thigh swings forward, so each knee bends only on its
    // own leg's forward swing.
    const float lift = std::max(0.0f, std::cos(phase_)) * amount_;
    const float liftOther = std::max(0.0f, -std::cos(phase_)) * amount_;
    using B = engine::RiderBone;
    // A negative angle about x swings a hanging limb forward; a positive one bends a knee back.
    auto pose = [body](B bone, float degrees) {
        if (engine::Transform* t = body->bone(bone)) t->SetLocalRotation(engine::Euler(degrees, 0.0f, 0.0f));
    };
    pose(B::LeftUpperLeg, -legSwing * swing);
    pose(B::RightUpperLeg, legSwing * swing);
    pose(B::LeftLowerLeg, kneeBend * lift);
    pose(B::RightLowerLeg, kneeBend * liftOther);
    pose(B::LeftUpperArm, armSwing * swing);
    pose(B::RightUpperArm, -armSwing * swing);
    pose(B::LeftLowerArm, -10.0f - 15.0f * amount_);
    pose(B::RightLowerArm, -10.0f - 15.0f * amount_);
}
