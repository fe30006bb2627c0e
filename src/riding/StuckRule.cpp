/*
 * Counts how long throttle in either direction fails to move the bike, keeping its state in the
 * caller's variables.
 */
#include "riding/StuckRule.h"

#include <cmath>

namespace TarvelScripts {

bool StepStuckRule(float& stuckTimer, bool& isStuck, float rawAcceleration, float speed, float dt,
                   float stuckThreshold, float minSpeedThreshold) {
    if (std::fabs(rawAcceleration) > 0.1f && speed < minSpeedThreshold) {
        stuckTimer += dt;
        // The latch keeps later steps from reporting again while the timer runs on.
        if (stuckTimer >= stuckThreshold && !isStuck) {
            isStuck = true;
            return true;
        }
        return false;
    }
    stuckTimer = 0.0f;
    isStuck = false;
    return false;
}

}  // namespace TarvelScripts
