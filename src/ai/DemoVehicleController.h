#pragma once
// A car on four wheel colliders: front-wheel steering, four-wheel drive, a rear handbrake, and
// the visible wheels following the colliders. Its input comes from a provider each frame.
#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace OrvaneVehicleAi {

class DemoVehicleController : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    engine::Ref<engine::Transform> frontLeftTransform, frontRightTransform, rearLeftTransform, rearRightTransform;
    float maxMotorTorque = 1500.0f;   // Drive torque per wheel at full input (N·m)
    float maxSteeringAngle = 30.0f;   // Front steer at full input (degrees)
    float brakeTorque = 3000.0f;      // Rear brake torque while the handbrake is on (N·m)
    float accelerationInput = 0.0f;   // -1..1; negative drives backward
    float steeringInput = 0.0f;       // -1 left .. 1 right
    float handbrakeInput = 0.0f;      // Above 0 brakes

    void ProvideInputs(float acceleration, float steering, float handbrake);
    void SetAccelerationInput(float acceleration) { accelerationInput = acceleration; }
    void SetSteeringInput(float steering) { steeringInput = steering; }
    void SetHandbrakeInput(float handbrake) { handbrakeInput = handbrake; }

    // One frame: steer, drive, handbrake, wheel visuals.
    void ApplyInputs();

    int ExecutionOrder() const override { return AiOrder::kDemoVehicleController; }
    void Update() override { ApplyInputs(); }
};

}  // namespace OrvaneVehicleAi
