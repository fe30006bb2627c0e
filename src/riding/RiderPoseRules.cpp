/*
 * Pure functions that turn lean, throttle, input and clip names into pose weights and choices;
 * they keep no state, so the caller stores the wheelie factor and the previous clip name.
 */
#include "riding/RiderPoseRules.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace TarvelScripts {

namespace {
constexpr float kFootDownLean = 20.0f;  // lean beyond which a foot may go down (degrees)
}  // namespace

float RampWeight(int offset, float t) {
    // At t = 0.5 both offsets give 0.5, and for t from 0 to 1 the two weights add up to 1.
    return std::min(std::fabs(static_cast<float>(offset) - t), 1.0f) * 1.1f - 0.05f;
}

float FootDownFactor(float turnLeanAmount, float accelerationAxis) {
    // A lean of 21 degrees gives 0.5 at zero throttle and 0 at full throttle.
    return engine::Mathf::Clamp((std::fabs(turnLeanAmount) - kFootDownLean) * std::fabs(accelerationAxis - 1.0f) * 0.5f,
                                0.0f, 1.0f);
}

bool LeftFootDown(float turnLeanAmount, bool airborne) { return !airborne && turnLeanAmount > kFootDownLean; }
bool RightFootDown(float turnLeanAmount, bool airborne) { return !airborne && turnLeanAmount < -kFootDownLean; }

float StepWheelieFactor(float factor, bool wheelieInput, float wheeliePower, float dt) {
    // A power of exactly 100 is not enough. A full lean-back takes 0.5 s, the return 1 s.
    factor += (wheelieInput && wheeliePower > 100.0f) ? 2.0f * dt : -dt;
    return engine::Mathf::Clamp(factor, 0.0f, 1.0f);
}


FootBlend FootBlendForClipChange(std::string_view previous, std::string_view current) {
    if (previous == "MotoIdle" && current == "MotoIdleToStart") return FootBlend::LeftFootOn;
    if (previous == "MotoIdleToStart" && current == "MotoIdle") return FootBlend::LeftFootOff;
    if (previous == "MotoReverse" && current == "MotoIdle") return FootBlend::IdleFootOn;
    if (previous == "MotoIdle" && current == "MotoReverse") return FootBlend::IdleFootOff;
    return FootBlend::None;
}

}  // namespace TarvelScripts
