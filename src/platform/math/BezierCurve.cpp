/*
 * Evaluates a cubic segment and its derivative from polynomial weights; u is not clamped, so
 * values outside 0..1 extrapolate the curve.
 */
#include "platform/math/BezierCurve.h"

namespace engine {

glm::vec3 BezierCurve::Position(float u) const {
    const float v = 1.0f - u;
    return (v * v * v) * p0 + (3.0f * v * v * u) * p1 + (3.0f * v * u * u) * p2 + (u * u * u) * p3;
}

glm::vec3 BezierCurve::Derivative(float u) const {
    const float v = 1.0f - u;
    return (3.0f * v * v) * (p1 - p0) + (6.0f * v * u) * (p2 - p1) + (3.0f * u * u) * (p3 - p2);
}

}  // namespace engine
