#include "platform/physics/detail/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::detail {

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kTiny = 1e-5f;
constexpr int kSlideIterations = 4;
constexpr int kDepenetrateIterations = 4;
constexpr float kMinFacing = 0.25f;  // surfaces met more slanted than this keep a wider gap
constexpr float kStepTolerance = 0.01f;  // a step this much over the offset still counts (m)
}  // namespace

CharacterMover::CharacterMover(WorldState& world, const btConvexShape& shape, const QueryFilter& filter,
                               const MoveLimits& limits)
    : world_(world),
      shape_(shape),
      filter_(filter),
      limits_(limits),
      walkableY_(std::cos(std::clamp(limits.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad)) {}

bool CharacterMover::Walkable(glm::vec3 normal) const { return normal.y >= walkableY_ - 1e-4f; }

CollisionFlags CharacterMover::Classify(glm::vec3 normal) const {
    if (Walkable(normal) && normal.y > 0.0f) return CollisionFlags::Below;
    if (normal.y <= -0.5f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

CharacterMover::Cast CharacterMover::Sweep(glm::vec3& position, glm::vec3 motion) {
    Cast cast;
    const float length = glm::length(motion);
    if (length < kTiny) return cast;
    const glm::vec3 dir = motion / length;
    QueryHit hit;
    SweepOptions options;
    options.skipStartOverlaps = false;
    options.approachingOnly = true;
    const Pose from{position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // Look far enough ahead to keep skin to a surface met at a slant, measured along its normal.
    const float reach = length + limits_.skin / kMinFacing;
    float allowed = length;
    if (SweepClosest(world_, shape_, from, dir, reach, filter_, options, hit)) {
        const float facing = std::max(-glm::dot(dir, hit.normal), kMinFacing);
        allowed = hit.distance - limits_.skin / facing;
    }
    if (allowed >= length) {
        position += motion;
        cast.moved = length;
        return cast;
    }
    cast.hit = true;
    cast.moved = std::max(allowed, 0.0f);
    cast.normal = hit.normal;
    cast.point = hit.point;
    position += dir * cast.moved;
    return cast;
}

glm::vec3 CharacterMover::Slide(glm::vec3 position, glm::vec3 motion, bool goingDown, CollisionFlags& flags) {
    const glm::vec3 intended = motion;
    glm::vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
        const glm::vec3 dir = glm::normalize(remaining);
        const Cast cast = Sweep(position, remaining);
        if (!cast.hit) break;
        remaining -= dir * cast.moved;
        if (goingDown && (Walkable(cast.normal) || IsStepEdge(cast.point, position))) {
            flags |= CollisionFlags::Below;
            break;
        }
        flags |= Classify(cast.normal);
        glm::vec3 plane = cast.normal;
        if (!goingDown && !Walkable(cast.normal)) {
            // A steep surface met while walking is a wall: slide along it, never up it.
            plane.y = 0.0f;
            plane = glm::length(plane) > kTiny ? glm::normalize(plane) : cast.normal;
        }
        remaining -= plane * glm::dot(remaining, plane);
        if (glm::dot(remaining, intended) <= 0.0f) break;  // never turn back on ourselves
    }
    return position;
}

bool CharacterMover::IsStepEdge(glm::vec3 contact, glm::vec3 center) const {
    // The feet hover skin above the ground they stood on: steps are measured from that ground.
    if (contact.y > footStart_ - limits_.skin + limits_.stepOffset + kStepTolerance) return false;
    glm::vec3 away(contact.x - center.x, 0.0f, contact.z - center.z);
    if (glm::length(away) < kTiny) return false;
    away = glm::normalize(away);
    constexpr float kNudge = 0.02f;   // beyond the edge (m)
    constexpr float kAbove = 0.05f;   // start of the probe above the contact (m)
    QueryHit below;
    const glm::vec3 from = contact + away * kNudge + kUp * kAbove;
    if (!RayClosest(world_, from, -kUp, 2.0f * kAbove, filter_, below)) return false;
    return Walkable(below.normal);
}

glm::vec3 CharacterMover::Depenetrate(glm::vec3 position) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape_));
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        probe.setWorldTransform(ToBt(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        std::map<const Collider*, glm::vec3> deepest;
        Overlaps(world_, probe, filter_, [&](Collider& c, glm::vec3 normal, float depth) {
            glm::vec3& push = deepest[&c];
            if (depth > glm::length(push)) push = normal * depth;
            return true;
        });
        glm::vec3 push(0.0f);
        for (const auto& [collider, p] : deepest) push += p;
        if (glm::length(push) < 1e-4f) break;
        position += push;
    }
    return position;
}

glm::vec3 CharacterMover::Passes(glm::vec3 start, glm::vec3 motion, float lift, CollisionFlags& flags, bool& metSteep) {
    const float rise = std::max(motion.y, 0.0f);
    const glm::vec3 across(motion.x, 0.0f, motion.z);
    glm::vec3 p = start;
    const Cast up = Sweep(p, kUp * (lift + rise));
    if (up.hit && rise > 0.0f) flags |= CollisionFlags::Above;
    const float stepUsed = std::max(0.0f, up.moved - rise);
    p = Slide(p, across, false, flags);
    CollisionFlags down = CollisionFlags::None;
    p = Slide(p, -kUp * (stepUsed + std::max(-motion.y, 0.0f)), true, down);
    flags |= down;
    metSteep = HasFlag(down, CollisionFlags::Sides);
    return p;
}

glm::vec3 CharacterMover::Move(glm::vec3 start, glm::vec3 motion, CollisionFlags& flags) {
    const glm::vec3 from = Depenetrate(start);
    footStart_ = from.y - limits_.footOffset;
    const bool walking = glm::length(glm::vec3(motion.x, 0.0f, motion.z)) > kTiny;
    const float lift = walking ? std::max(limits_.stepOffset, 0.0f) : 0.0f;
    flags = CollisionFlags::None;
    bool steep = false;
    glm::vec3 end = Passes(from, motion, lift, flags, steep);
    // Coming down from the step-up met ground too steep to stand on or the edge of a step
    // taller than the offset: that was a slope or a wall, not a step. So was a climb higher
    // than the offset: lifting by it clears a step a skin taller, and the capsule's round
    // bottom rides up over edges higher still.
    const float climbed = end.y - from.y - std::max(motion.y, 0.0f);
    const bool tooTall = climbed > std::max(limits_.stepOffset, 0.0f) + kStepTolerance;
    if (lift > 0.0f && (steep || tooTall)) {
        flags = CollisionFlags::None;
        end = Passes(from, motion, 0.0f, flags, steep);
    }
    return end;
}

}  // namespace engine::detail
