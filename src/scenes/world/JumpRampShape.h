#pragma once
// Measures of a table-top jump: a take-off slope, a flat table and a longer landing slope, so a
// slow bike rolls over it and a fast one flies from the lip onto the landing.

namespace scenes {

struct JumpRampShape {
    float width = 5.0f;           // Across the direction of travel (m)
    float height = 1.2f;          // Of the table (m)
    float takeoffLength = 6.0f;   // Rising slope, along the ground (m)
    float tableLength = 6.0f;     // Flat top (m)
    float landingLength = 10.0f;  // Falling slope, along the ground (m)

    float length() const { return takeoffLength + tableLength + landingLength; }
    // Surface height `along` metres from the foot of the take-off (0 off either end).
    float HeightAt(float along) const;
};

}  // namespace scenes
