#pragma once
#include <optional>

#include <glm/gtc/quaternion.hpp>

namespace TarvelScripts {

struct BodyOrientationInput {
    glm::quat current{1.0f, 0.0f, 0.0f, 0.0f};  // the body's rotation now
    float roll = 0.0f;                  // lean roll to hold (degrees)
    bool freestyle = false;             // ease instead of setting outright
    bool stuntMode = false;             // with freestyle: leave the orientation to physics
    bool airborne = false;
    float dt = 0.02f;                   // step length (s)
    float groundSnapSensitivity = 1.0f; // easing rate (per second)
};

// The body rotation the step holds, or none when freestyle and stunt mode leave it to physics.
// Set outright it keeps pitch and heading and replaces the roll; eased in the air it also
// levels the pitch, slowly, and on the ground it eases ten times faster.
std::optional<glm::quat> HeldBodyRotation(const BodyOrientationInput& in);
// The same, for a caller that has already read `in.current` back as EulerAngles (only its
// pitch and heading are used, so EulerPitchYaw serves as well).
std::optional<glm::quat> HeldBodyRotation(const BodyOrientationInput& in, glm::vec3 currentEuler);

}  // namespace TarvelScripts
