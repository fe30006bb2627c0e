#pragma once
// How a Rigidbody's Bullet body is built, moved and read back.
#include <vector>

#include "platform/physics/detail/BulletMath.h"

namespace engine {
class Rigidbody;
}

namespace engine::detail {

struct BodyState;
struct WorldState;

// Rebuilds the compound from the body's colliders, works out mass properties and puts the
// body into the world at its transform's pose, keeping its velocities.
void RebuildBody(Rigidbody& body, WorldState& world);
// Mass, inertia, kinematic and gravity flags and axis locks from the Rigidbody's settings.
void ConfigureBody(Rigidbody& body);
// Moves the centre of mass (object-local, m) without moving the body.
void MoveCenterOfMass(Rigidbody& body, glm::vec3 com);

// Pose of the object origin as the Bullet body holds it.
Pose BodyObjectPose(const Rigidbody& body);
Pose BodyObjectPose(const BodyState& body);
// Sets the Bullet body so the object origin is at `objectPose`. A teleport also resets the
// previous pose, so a kinematic body gets no velocity from the jump.
void PlaceBody(Rigidbody& body, const Pose& objectPose, bool teleport);
// Remembers the transform as last written, to tell game-code moves from our own.
void RecordPose(Rigidbody& body);
// RecordPose after game code placed the body: a scale it set since the last step would be
// recorded with the pose, unseen by SyncBodyPose, so the colliders are marked for rebuilding.
void RecordPlacedPose(Rigidbody& body);

// The passes of a step go over the states of the world's bodies (WorldState::bodyStates), which
// hold what they read; the Rigidbody components are looked at only for what changed.
// Before a step: teleports after transform changes, MovePosition targets, moved children.
void SyncBodyPose(BodyState& body, WorldState& world);
// Before a step: drag for this step length and the velocity contacts compare against.
void PrepareBodyStep(BodyState& body, float dt);
// After a step: the boxes left for the step settled, the angular speed cap, then the poses
// written to the transforms, parents first.
void FinishBodySteps(const std::vector<BodyState*>& bodies);

}  // namespace engine::detail
