#pragma once
// The four-wheel AI car: a body on four wheel colliders with front-wheel steering, four-wheel
// drive and a rear handbrake, driven by an AI driver in target-follow through the demo input
// provider. Three front sensors and two side sensors see what lies on `obstacleLayers`.
#include <string>

#include "platform/core/Prefab.h"
#include "platform/physics/Physics.h"

namespace scenes {

struct DemoCarOptions {
    std::string name = "DemoCar";
    bool visuals = true;                     // build the meshes
    int obstacleLayers = 1;                  // what the sensors and the line of sight see ("Default")
    float roadWidth = 10.0f;                 // for the driver's avoidance and lateral offset (m)
};

namespace car {
inline constexpr float kMass = 2000.0f;            // Heavy enough that full torque does not spin the tyres (kg)
inline constexpr float kWheelRadius = 0.36f;       // (m)
inline constexpr float kHalfTrack = 0.82f;         // centre to a wheel, sideways (m)
inline constexpr float kHalfWheelbase = 1.35f;     // centre to an axle (m)
inline constexpr float kMountHeight = 0.51f;       // wheel centre at full compression, above the ground at rest (m)
inline constexpr float kSuspensionTravel = 0.3f;   // (m)
}  // namespace car

engine::Prefab MakeDemoCarPrefab(const DemoCarOptions& options);

}  // namespace scenes
