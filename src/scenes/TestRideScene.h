#pragma once
// The test ride: a large flat ground, a ramp, a wall, the touch HUD, a chase camera and a bike.
#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace scenes {

// Where things stand (m); the bike starts at the origin facing +z.
namespace testride {
inline constexpr float kGroundSize = 1200.0f;
inline constexpr glm::vec3 kRampFoot{60.0f, 0.0f, 60.0f};  // middle of the ramp's low edge
inline constexpr float kRampLength = 12.0f;
inline constexpr float kRampWidth = 6.0f;
inline constexpr float kRampSlopeDegrees = 14.0f;
inline constexpr float kEdgeHeight = 1.2f;      // walls round the ground (m)
inline constexpr float kEdgeThickness = 1.0f;
inline constexpr glm::vec3 kWallCenter{-60.0f, 1.5f, 60.0f};
}  // namespace testride

struct TestRideOptions {
    int bikes = 1;              // the first has the touch controls; the others stand beside it
    glm::vec3 start{0.0f};      // first bike's position on the ground
    float heading = 0.0f;       // degrees; 0 faces +z
    bool visuals = true;        // meshes (tests and benchmarks may leave them out)
};

// The registered scene.
void BuildTestRide(engine::Scene& scene);
void BuildTestRideWith(engine::Scene& scene, const TestRideOptions& options);

}  // namespace scenes
