/*
 * Provides clamping, interpolation, wrapping, rounding and damping as free functions without
 * stored state. The angle functions build on DeltaAngle, which wraps the difference through
 * Repeat, and then hand an unwrapped target to the plain scalar version or add to the start angle.
 * The damping functions carry their motion from call to call in the caller's velocity, so each
 * moving value needs its own.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

// The argument order matters for NaN: both comparisons fail, std::min passes the NaN on and
// std::max keeps its first argument, so the result is lo.
float Clamp(float value, float lo, float hi) { return std::max(lo, std::min(value, hi)); }
double Clamp(double value, double lo, double hi) { return std::max(lo, std::min(value, hi)); }
int Clamp(int value, int lo, int hi) { return std::max(lo, std::min(value, hi)); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// A reversed range works too: a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// A negative maxDelta fails the arrival test and moves current away from target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the target is returned as given, so 350 towards 10 with a step of 30 gives 10.
    // With a step of 5 the result is 355, and with exactly 20 it is the unwrapped 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// Repeat(-30, 360) takes the floor of -0.083, which is -1, and gives -30 + 360 = 330.
float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // floor-based, so negative t wraps upward rather than keeping its sign like fmod.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    // Folds a double-length cycle around its middle: for t = 4 and length 3, r is 4 and the result
    // is 3 - 1 = 2.
    return length - std::abs(r - length);
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000. The Epsilon term keeps
    // it above zero, so that two zeros pass the strict comparison.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

int RoundHalfToEven(double value) {
    if (std::isnan(value)) return 0;
    const double lo = std::floor(value);
    const double frac = value - lo;
    double r = lo;
    // A tie goes up only when the floor is odd: 2.5 stays at 2, 3.5 becomes 4, and -2.5 has floor
    // -3 and becomes -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lo, 2.0) != 0.0)) r = lo + 1.0;
    // Saturation must come before the cast, since converting an out-of-range double to int is
    // undefined.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

int RoundHalfToEven(float value) { return RoundHalfToEven(static_cast<double>(value)); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), accurate enough for any frame step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance the spring sees; the target is then moved to match,
    // and the real one is kept for the overshoot test. The default infinite maxSpeed leaves change
    // as it is.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Rising, this is true once output is above the target; falling, once it is at or below it.
    // Clearing velocity lets the next call start from rest.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float deltaTime,
                     float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 originalTarget = target;
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Scales the whole vector, so the direction survives the speed limit, unlike a clamp on each
    // axis.
    if (len > maxChange) change *= maxChange / len;
    target = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // A positive dot product means output lies beyond the target as seen from current.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // The target is rebuilt next to current on each call, so velocity stays continuous when the
    // angle passes a full turn.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

}  // namespace engine::Mathf
