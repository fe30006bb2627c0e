#pragma once

namespace engine {

// Tyre grip in one direction. The tyre grips (no slip) up to extremumValue × stiffness × load
// and slides with asymptoteValue × stiffness × load beyond it; the slip values are kept for
// game code and set no force (see README).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;   // Grip coefficient before the tyre lets go
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;  // Coefficient while sliding
    float stiffness = 1.0f;       // Multiplier on both coefficients
};

}  // namespace engine
