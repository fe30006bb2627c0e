#pragma once
// The sweep-and-slide of a character controller, in three passes like a walker: up by the step
// height, along the ground, then down again onto what is below.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/CollisionFlags.h"
#include "platform/physics/detail/Queries.h"

namespace engine::detail {

struct WorldState;

struct MoveLimits {
    float stepOffset = 0.3f;   // (m)
    float slopeLimit = 45.0f;  // (degrees)
    float skin = 0.08f;        // (m)
    float footOffset = 1.0f;   // from the capsule centre down to its lowest point (m)
};

class CharacterMover {
public:
    CharacterMover(WorldState& world, const btConvexShape& shape, const QueryFilter& filter, const MoveLimits& limits);
    // From the capsule centre `start`; returns the new centre.
    glm::vec3 Move(glm::vec3 start, glm::vec3 motion, CollisionFlags& flags);

private:
    struct Cast {
        bool hit = false;
        float moved = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    // Moves `position` along `motion` until something is skin away.
    Cast Sweep(glm::vec3& position, glm::vec3 motion);
    // Collide-and-slide. Along the ground, steep surfaces act as upright walls; going down,
    // walkable ground stops the move and steep ground is slid down.
    glm::vec3 Slide(glm::vec3 position, glm::vec3 motion, bool goingDown, CollisionFlags& flags);
    // A steep contact on the capsule's round bottom that is really the edge of a step low
    // enough to stand on: flat ground just beyond it, no higher than stepOffset above the feet.
    bool IsStepEdge(glm::vec3 contact, glm::vec3 center) const;
    glm::vec3 Depenetrate(glm::vec3 position);
    glm::vec3 Passes(glm::vec3 start, glm::vec3 motion, float lift, CollisionFlags& flags, bool& metSteep);
    bool Walkable(glm::vec3 normal) const;
    CollisionFlags Classify(glm::vec3 normal) const;

    WorldState& world_;
    const btConvexShape& shape_;
    const QueryFilter& filter_;
    MoveLimits limits_;
    float walkableY_;  // cosine of the slope limit
    float footStart_ = 0.0f;  // height of the feet when the move began (m)
};

}  // namespace engine::detail
