#pragma once
// Conversions between glm and Bullet. Both use the same axes and the same quaternion rotation
// sense, so values map component by component; only the storage order of quaternions differs.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::detail {

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(glm::vec3 p, glm::quat r) { return btTransform(ToBt(r), ToBt(p)); }

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 TransformPoint(glm::vec3 p) const { return position + rotation * p; }
    Pose operator*(const Pose& local) const { return {TransformPoint(local.position), rotation * local.rotation}; }
    Pose Inverse() const {
        const glm::quat inv = glm::inverse(rotation);
        return {inv * -position, inv};
    }
    btTransform ToBt() const { return detail::ToBt(position, rotation); }
    static Pose FromBt(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }
};

}  // namespace engine::detail
