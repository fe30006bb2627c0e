/*
 * Advances one axis value by a single time step, either pushed by input or falling back to rest.
 */
#include "riding/AxisSmoothing.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace TarvelScripts {

float SmoothAxis(float value, float raw, float sensitivity, float gravity, float dt) {
    using engine::Mathf::Clamp;
    if (raw != 0.0f) return Clamp(value + raw * sensitivity * dt, -1.0f, 1.0f);
    // The lower limit stops the fall at 0: a value of 0.05 with gravity 1 and dt 0.1 gives 0, not
    // -0.05.
    const float m = Clamp(std::fabs(value) - dt * gravity, 0.0f, 1.0f);
    return value >= 0.0f ? m : -m;
}

}  // namespace TarvelScripts
