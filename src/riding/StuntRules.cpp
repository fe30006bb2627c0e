/*
 * Pure stunt arithmetic with no state of its own: StuntsHandler passes in pitch, speed and contact
 * values and acts on what comes back. Pitch is in degrees and negative with the nose up, so a
 * crash angle such as -80 lies below every milder wheelie.
 */
#include "riding/StuntRules.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/math/Mathf.h"

namespace TarvelScripts {

bool WheelieCounts(float pitch, float speed) { return std::fabs(pitch) > 5.0f && speed > 3.0f; }

bool StoppieCounts(float pitch, float speed) { return pitch > 3.0f && speed > 2.0f; }

// With a factor of 1.25, 2 s scores 2 + 2.5 = 4.5.
float StuntScore(float stuntTime, float scoreFactor) { return stuntTime + stuntTime * scoreFactor; }

int StuntCash(float score) { return engine::Mathf::RoundHalfToEven(score); }

float ComShiftFraction(float pitch, float maxAngle) {
    if (maxAngle == 0.0f) return 0.0f;
    const float f = std::fabs(pitch) / maxAngle;
    // A pitch of -40 against 80 gives 0.5; a NaN pitch would pass through Clamp's comparisons, so
    // it is turned into no shift first.
    return std::isnan(f) ? 0.0f : engine::Mathf::Clamp(f, 0.0f, 1.0f);
}

glm::vec3 StoppieBrake(glm::vec3 velocity, glm::vec3 forward, float brakeForce, float dt) {
    const float forwardSpeed = glm::dot(velocity, forward);
    // Written as a negated test so a NaN speed also leaves here, and so the clamp below has an
    // upper bound above its lower one. `forward` must be of unit length for the dot product to be
    // a speed.
    if (!(forwardSpeed > 0.1f)) return velocity;
    const float cut = std::clamp(brakeForce * dt, 0.0f, forwardSpeed);
    return velocity - forward * cut;
}

GroundLanding ClassifyGroundContact(const GroundContactInput& in) {
    if (!in.stuntActive || in.hasCrashed) return GroundLanding::None;
    // Crash is tested before Snap because such an impact normally passes both: impact 9 at pitch
    // -85 crashes, but with protection on it falls through to Snap.
    if (in.impact >= in.minCrashImpact && in.pitch <= in.crashPitchThreshold && !in.protectionOn) {
        return GroundLanding::Crash;
    }
    return in.impact > 1.0f ? GroundLanding::Snap : GroundLanding::None;
}

float SnappedPitch(float pitch, float crashPitchThreshold) { return std::max(pitch, crashPitchThreshold); }

}  // namespace TarvelScripts
