#pragma once
#include "riding/EngineSettings.h"

namespace TarvelScripts {

// What the rider asks for and how the bike moves, as read at the start of one physics step.
struct DriveInput {
    float rawAcceleration = 0.0f;  // sign: > 0 throttle, < 0 brake and reverse
    float acceleration = 0.0f;     // smoothed input, -1..1
    bool wheelie = false;          // wheelie requested
    float speed = 0.0f;            // body speed (m/s)
    float forwardSpeed = 0.0f;     // body velocity along its own forward axis (m/s)
    bool airborne = false;         // airborne state of the previous step
};

// The drive forces of one step.
struct DriveOutput {
    float rearTorque = 0.0f;       // torque on the rear wheel about the body's right axis (N·m)
    float bodyForce = 0.0f;        // force on the body along its forward axis (N)
    float currentThrottle = 0.0f;  // throttle the engine sound hears
    bool isReversing = false;      // the body moves backwards
    bool drive = false;            // throttle torque acted
    bool wheelieDrive = false;     // held-wheelie torque acted
    bool wheeliePush = false;      // held-wheelie body push acted
    bool push = false;             // throttle body push acted
    bool reverse = false;          // reversing force acted
    bool brake = false;            // braking force acted
};

// Drive torque, body push, reverse and brake. Below the reversing speed a brake while rolling
// forward gets both the reverse and the brake force.
DriveOutput ComputeDrive(const DriveInput& in, const EngineSettings& settings, float wheelieSpeedLimit);

}  // namespace TarvelScripts
