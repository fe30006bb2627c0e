#pragma once
#include <glm/vec3.hpp>

namespace TarvelScripts {

// A wheelie counts while the nose is more than 5 degrees off level above 3 m/s;
// a stoppie while the nose is more than 3 degrees down above 2 m/s.
bool WheelieCounts(float pitch, float speed);
bool StoppieCounts(float pitch, float speed);

// Cash score of a wheelie of `stuntTime` seconds.
float StuntScore(float stuntTime, float scoreFactor);
// Cash paid for a score: rounded half to even (4.5 pays 4, 5.5 pays 6).
int StuntCash(float score);

// How much of the full centre-of-mass shift applies at this pitch, 0..1; a maximum angle of 0
// gives no shift rather than a NaN.
float ComShiftFraction(float pitch, float maxAngle);

// The stoppie brake: takes brakeForce × dt off the forward speed while it exceeds 0.1 m/s,
// but never more than there is, so the bike stops and is never thrown backwards.
glm::vec3 StoppieBrake(glm::vec3 velocity, glm::vec3 forward, float brakeForce, float dt);

enum class GroundLanding {
    None,   // no stunt running, already crashed, or a soft touch
    Crash,  // hard landing beyond the crash angle without protection
    Snap,   // scraped landing: hold the bike at the crash angle and stop it
};

struct GroundContactInput {
    bool stuntActive = false;
    bool hasCrashed = false;
    float impact = 0.0f;  // upward contact impulse per step length
    float pitch = 0.0f;
    float crashPitchThreshold = -80.0f;
    float minCrashImpact = 8.0f;
    bool protectionOn = false;
};

GroundLanding ClassifyGroundContact(const GroundContactInput& in);
// The pitch a scraped landing leaves: a nose beyond the crash angle is brought back to it,
// any other pitch is kept (a shallow scrape must not stand the bike on its tail).
float SnappedPitch(float pitch, float crashPitchThreshold);

}  // namespace TarvelScripts
