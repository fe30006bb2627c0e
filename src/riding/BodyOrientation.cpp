/*
 * Picks one of four outcomes for the body's rotation: set outright, left to physics, or eased
 * towards an airborne or a grounded target.
 */
#include "riding/BodyOrientation.h"

#include "platform/math/Rotation.h"

namespace TarvelScripts {

std::optional<glm::quat> HeldBodyRotation(const BodyOrientationInput& in) {
    return HeldBodyRotation(in, engine::EulerAngles(in.current));
}

std::optional<glm::quat> HeldBodyRotation(const BodyOrientationInput& in, glm::vec3 e) {
    if (!in.freestyle) return engine::Euler(e.x, e.y, in.roll);
    if (in.stuntMode) return std::nullopt;
    if (in.airborne) {
        // At dt 0.02 and sensitivity 1 the blend factor is 0.02 here and 0.2 on the ground.
        return engine::Nlerp(in.current, engine::Euler(0.0f, e.y, in.roll), in.dt * in.groundSnapSensitivity);
    }
    return engine::Nlerp(in.current, engine::Euler(e.x, e.y, in.roll), in.dt * 10.0f * in.groundSnapSensitivity);
}

}  // namespace TarvelScripts
