#pragma once

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value units per time unit);
// an infinite tangent makes the segment hold its left value, like a step.
struct Keyframe {
    float time = 0.0f;        // Position of the key on the curve's time axis
    float value = 0.0f;       // Value at that time
    float inTangent = 0.0f;   // Slope arriving at the key
    float outTangent = 0.0f;  // Slope leaving the key
};

}  // namespace engine
