#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

float Wrap360(double deg) {
    // fmod returns anything under a full turn as it is (atan2's angles always are): skip the call.
    double r = std::fabs(deg) < 360.0 ? deg : std::fmod(deg, 360.0);
    if (r < 0.0) r += 360.0;
    auto f = static_cast<float>(r);
    // Tiny negatives round up to exactly 360 in float; keep the range half-open.
    return f >= 360.0f ? 0.0f : f;
}

glm::quat AxisQuat(float deg, glm::vec3 unitAxis) {
    return glm::angleAxis(static_cast<float>(deg * kDegToRad), unitAxis);
}

}  // namespace

glm::quat Euler(float xDeg, float yDeg, float zDeg) {
    return AxisQuat(yDeg, {0, 1, 0}) * AxisQuat(xDeg, {1, 0, 0}) * AxisQuat(zDeg, {0, 0, 1});
}

glm::quat Euler(glm::vec3 deg) { return Euler(deg.x, deg.y, deg.z); }

namespace {

// Entries of R = Ry * Rx * Rz (row, column), in double: near gimbal lock the yaw and roll
// terms are tiny differences.
struct EulerTerms {
    explicit EulerTerms(glm::quat qf) {
        const glm::dquat q = glm::normalize(glm::dquat(qf));
        w = q.w;
        x = q.x;
        y = q.y;
        z = q.z;
        r10 = 2.0 * (x * y + w * z);        // sin(roll) cos(pitch)
        r11 = 1.0 - 2.0 * (x * x + z * z);  // cos(roll) cos(pitch)
        cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    }
    double Pitch() const { return std::atan2(-2.0 * (y * z - w * x), cosPitch); }  // -r12 is sin(pitch)
    double Yaw() const {
        double s = 0;
        double c = 0;
        YawTerms(s, c);
        return std::atan2(s, c);
    }
    // Multiples of the yaw's sine and cosine.
    void YawTerms(double& s, double& c) const {
        if (cosPitch > 1e-7) {
            s = 2.0 * (x * z + w * y);
            c = 1.0 - 2.0 * (x * x + y * y);
            return;
        }
        // Gimbal lock: only yaw - roll (or yaw + roll) is defined; put it all in yaw.
        s = -2.0 * (x * z - w * y);
        c = 1.0 - 2.0 * (y * y + z * z);
    }
    double w, x, y, z, r10, r11, cosPitch;
};

}  // namespace

glm::vec3 EulerAngles(glm::quat qf) {
    const EulerTerms t(qf);
    const double roll = t.cosPitch > 1e-7 ? std::atan2(t.r10, t.r11) : 0.0;
    return {Wrap360(t.Pitch() * kRadToDeg), Wrap360(t.Yaw() * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

glm::vec3 EulerPitchYaw(glm::quat qf) {
    const EulerTerms t(qf);
    return {Wrap360(t.Pitch() * kRadToDeg), Wrap360(t.Yaw() * kRadToDeg), 0.0f};
}

float EulerPitch(glm::quat q) { return Wrap360(EulerTerms(q).Pitch() * kRadToDeg); }

float EulerYaw(glm::quat q) { return Wrap360(EulerTerms(q).Yaw() * kRadToDeg); }

glm::quat YawRotation(glm::quat q) {
    double s = 0;
    double c = 0;
    EulerTerms(q).YawTerms(s, c);
    const double length = std::sqrt(s * s + c * c);  // both at most 2: no need for hypot's care
    if (!(length > 0.0)) return glm::quat(1, 0, 0, 0);  // atan2(0, 0) is no turn
    // Half the angle from its cosine, its sign from the sine.
    const double cosine = c / length;
    const double halfCos = std::sqrt(std::max(0.0, (1.0 + cosine) * 0.5));
    const double halfSin = std::copysign(std::sqrt(std::max(0.0, (1.0 - cosine) * 0.5)), s);
    return glm::quat(static_cast<float>(halfCos), 0.0f, static_cast<float>(halfSin), 0.0f);
}

glm::quat AngleAxis(float deg, glm::vec3 axis) {
    const float len = glm::length(axis);
    if (!(len > 1e-9f)) return glm::quat(1, 0, 0, 0);
    return AxisQuat(deg, axis / len);
}

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (!(lf > 1e-9f) || !(lt > 1e-9f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 a = from / lf;
    const glm::vec3 b = to / lt;
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite: turn half a circle about any axis perpendicular to a.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float lf = glm::length(forward);
    if (!(lf > 1e-9f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / lf;
    glm::vec3 r = glm::cross(up, f);
    const float lr = glm::length(r);
    if (!(lr > 1e-6f)) return FromToRotation({0, 0, 1}, f);
    r /= lr;
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Nlerp(glm::quat a, glm::quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (glm::dot(a, b) < 0.0f) b = -b;
    const glm::quat q = a * (1.0f - t) + b * t;
    const float len = glm::length(q);
    return len > 1e-9f ? q / len : a;
}

glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    if (d > 0.9995f) {
        // Nearly equal: the sine below would lose all precision.
        const glm::quat q = a * (1.0f - t) + b * t;
        return glm::normalize(q);
    }
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

glm::quat Slerp(glm::quat a, glm::quat b, float t) { return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

float Angle(glm::quat a, glm::quat b) {
    // atan2 of the relative rotation keeps small angles exact, where acos of a dot near 1 does not.
    const glm::dquat rel = glm::inverse(glm::normalize(glm::dquat(a))) * glm::normalize(glm::dquat(b));
    const double s = glm::length(glm::dvec3(rel.x, rel.y, rel.z));
    return static_cast<float>(2.0 * std::atan2(s, std::abs(rel.w)) * kRadToDeg);
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDeg) {
    const float angle = Angle(from, to);
    if (angle <= 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDeg / angle));
}

glm::vec3 Rotate(glm::quat q, glm::vec3 v) { return q * v; }

}  // namespace engine
