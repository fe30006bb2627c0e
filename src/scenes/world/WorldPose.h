#pragma once
// A place and facing in the world, as the game code takes it for spawns and start positions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace scenes {

struct WorldPose {
    glm::vec3 position{0.0f};              // On the ground (m)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // +z is the facing

    // Standing at `position`, turned `headingDegrees` about y from +z towards +x.
    static WorldPose Facing(glm::vec3 position, float headingDegrees);
    // Standing at `position`, looking along the horizontal part of `direction`.
    static WorldPose Along(glm::vec3 position, glm::vec3 direction);

    glm::vec3 forward() const;
    // Heading about y in degrees, 0..360, 0 along +z, 90 along +x.
    float heading() const;
};

}  // namespace scenes
