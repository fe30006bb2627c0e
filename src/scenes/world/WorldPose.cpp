/*
 * Converts between a position with a heading or direction and a pose whose rotation turns +z to
 * the facing.
 */
#include "scenes/world/WorldPose.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"

namespace scenes {

WorldPose WorldPose::Facing(glm::vec3 position, float headingDegrees) {
    return {position, engine::Euler(0.0f, headingDegrees, 0.0f)};
}

WorldPose WorldPose::Along(glm::vec3 position, glm::vec3 direction) {
    direction.y = 0.0f;
    return {position, engine::LookRotation(direction)};
}

glm::vec3 WorldPose::forward() const { return engine::Rotate(rotation, {0.0f, 0.0f, 1.0f}); }

float WorldPose::heading() const {
    const glm::vec3 f = forward();
    // Facing -x gives -90 from atan2, which Repeat brings to 270.
    return engine::Mathf::Repeat(std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg, 360.0f);
}

}  // namespace scenes
