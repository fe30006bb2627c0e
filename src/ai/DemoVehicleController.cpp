/*
 * Stores the latest inputs and, on each update, turns them into steering, motor and brake values
 * on the wheel colliders, then poses the visible wheels to match; inputs stay in force until
 * replaced.
 */
#include "ai/DemoVehicleController.h"

namespace OrvaneVehicleAi {

namespace {

void FollowWheel(const engine::WheelCollider* wheel, engine::Transform* visual) {
    if (!wheel || !visual) return;
    glm::vec3 position;
    glm::quat rotation;
    wheel->GetWorldPose(position, rotation);
    visual->SetPositionAndRotation(position, rotation);
}

}  // namespace

// Values are not clamped: an acceleration of 2 would ask for twice maxMotorTorque.
void DemoVehicleController::ProvideInputs(float acceleration, float steering, float handbrake) {
    accelerationInput = acceleration;
    steeringInput = steering;
    handbrakeInput = handbrake;
}

void DemoVehicleController::ApplyInputs() {
    // With the default 30 degrees, an input of -0.5 gives -15, half lock to the left.
    const float steer = steeringInput * maxSteeringAngle;
    for (engine::WheelCollider* front : {frontLeftWheel.get(), frontRightWheel.get()}) {
        if (front) front->steerAngle = steer;
    }
    // No service brake: slowing down is negative torque.
    const float torque = maxMotorTorque * accelerationInput;
    for (engine::WheelCollider* w : {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()}) {
        if (w) w->motorTorque = torque;
    }
    // On or off, not proportional: 0.1 brakes as hard as 1. Writing 0 otherwise releases the
    // wheels.
    const float rearBrake = handbrakeInput > 0.0f ? brakeTorque : 0.0f;
    for (engine::WheelCollider* rear : {rearLeftWheel.get(), rearRightWheel.get()}) {
        if (rear) rear->brakeTorque = rearBrake;
    }
    FollowWheel(frontLeftWheel.get(), frontLeftTransform.get());
    FollowWheel(frontRightWheel.get(), frontRightTransform.get());
    FollowWheel(rearLeftWheel.get(), rearLeftTransform.get());
    FollowWheel(rearRightWheel.get(), rearRightTransform.get());
}

}  // namespace OrvaneVehicleAi
