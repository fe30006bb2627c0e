#pragma once

namespace TarvelScripts {

// How the body's orientation is held in the air and on the ground.
struct AirTimeSettings {
    bool freestyle = false;                  // Ease the orientation (true) or set it outright (false)
    float airTimeRotationSensitivity = 0.0f; // Kept for scenes; the step does not read it
    float heightThreshold = 0.5f;            // Kept for scenes, 0.5..10 (m); the step does not read it
    float groundSnapSensitivity = 1.0f;      // Easing rate of the body orientation (per second)
};

}  // namespace TarvelScripts
