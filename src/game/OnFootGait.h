#pragma once
// The walker's steps: swings the legs and arms of its body in step with how fast its
// character controller moves, and stands it still when it stops. Runs after the movement.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class CharacterController;
class RiderSkeleton;
}  // namespace engine

class OnFootGait : public engine::Component {
public:
    engine::Ref<engine::RiderSkeleton> skeleton;         // the body's bones
    engine::Ref<engine::CharacterController> controller; // whose speed sets the pace
    float strideLength = 1.5f;    // ground covered by one full cycle of both legs (m)
    float legSwing = 28.0f;       // thigh swing either way at full stride (degrees)
    float kneeBend = 40.0f;       // knee bend of the leg swinging through (degrees)
    float armSwing = 22.0f;       // arm swing either way, against the legs (degrees)
    float fullStrideSpeed = 2.0f; // from this speed the swing is full (m/s)

    float phase() const { return phase_; }

    void LateUpdate() override;

private:
    float phase_ = 0.0f;   // of the cycle (radians)
    float amount_ = 0.0f;  // 0 standing .. 1 full swing, eased
};
