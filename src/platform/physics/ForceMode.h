#pragma once

namespace engine {

// How AddForce and AddTorque act over the next step of length dt.
enum class ForceMode {
    Force,           // N (N·m): Δv = F·dt / m, spread over the step
    Acceleration,    // m/s² (rad/s²): Δv = a·dt, whatever the mass
    Impulse,         // N·s (N·m·s): Δv = J / m, at once
    VelocityChange,  // m/s (rad/s): Δv as given, at once
};

}  // namespace engine
