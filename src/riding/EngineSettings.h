#pragma once
#include "platform/math/AnimationCurve.h"

namespace TarvelScripts {

// Drive train of one bike. The run-time fields are written by the physics step.
struct EngineSettings {
    int numOfGears = 1;                    // Number of gears (at least 1 is used)
    float torque = 0.0f;                   // Rear-wheel drive torque at full throttle (N·m)
    engine::AnimationCurve accelerationCurve;  // Body push (N) by gear ratio, wheelie 0.2 or brake input
    float topSpeed = 0.0f;                 // No drive above this speed (m/s)
    float reversingSpeed = 0.0f;           // Reversing force only below this speed (m/s)
    int currentGear = 0;                   // Gear used for drive, 0 during a change (run-time)
    float gearRatio = 0.0f;                // Position within the current gear, 0..1 (run-time)
};

}  // namespace TarvelScripts
