#include "riding/GearRules.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace TarvelScripts {

GearReading ComputeGear(float speed, int numOfGears) {
    const int gears = std::max(numOfGears, 1);
    const float n = static_cast<float>(gears);
    float q = (speed + n) / n;
    if (std::isnan(q)) q = 0.0f;
    GearReading out;
    // Clamp as float first: flooring an infinite q into an int would be undefined.
    out.gear = static_cast<int>(engine::Mathf::Clamp(std::floor(q), 0.0f, n));
    out.ratio = engine::Mathf::Clamp(q - static_cast<float>(out.gear), 0.0f, 1.0f);
    return out;
}

}  // namespace TarvelScripts
