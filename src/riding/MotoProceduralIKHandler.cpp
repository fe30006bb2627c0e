/*
 * Poses the rider by moving the targets that the rig's constraints reach for. Start looks up the
 * constraints and targets and stores the targets' rest poses; Update then reads the bike's state
 * and sets the hip, chest, head and right hand positions as rest plus offset, so offsets never
 * pile up over frames. What does carry over between frames is the eased state, such as the impact,
 * the airborne blend and the wheelie factor. Any single target may be missing and is skipped, but
 * without the bike's controller or the animation controller Update does nothing.
 */
#include "riding/MotoProceduralIKHandler.h"

#include <glm/common.hpp>

#include "platform/anim/MultiAimConstraint.h"
#include "platform/anim/MultiParentConstraint.h"
#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoAnimController.h"
#include "riding/MotoController.h"
#include "riding/PitchFolding.h"
#include "riding/RiderPoseRules.h"

namespace TarvelScripts {

namespace {

using engine::Mathf::Clamp;

// The share is held to 0..1, so callers may pass a raw factor without turning past the end pose.
glm::quat Interpolate(glm::quat from, glm::quat to, float t) { return engine::Nlerp(from, to, Clamp(t, 0.0f, 1.0f)); }

// Gives null both for a missing holder and for a holder without the constraint, so callers need
// one test.
template <class C>
C* ConstraintOn(engine::GameObject* holder) {
    return holder ? holder->GetComponent<C>() : nullptr;
}

// Only the first source is moved; further sources in the list keep whatever pose they have.
engine::Transform* FirstSource(const std::vector<engine::WeightedTransform>& sources) {
    return sources.empty() ? nullptr : sources.front().transform.get();
}

// The target of the two-bone constraint on the child at `path` of `owner`.
engine::Transform* TwoBoneTargetAt(engine::Transform& owner, std::string_view path) {
    engine::Transform* child = owner.Find(path);
    auto* ik = child ? child->gameObject().GetComponent<engine::TwoBoneIKConstraint>() : nullptr;
    return ik ? ik->target.get() : nullptr;
}

}  // namespace

void MotoProceduralIKHandler::Start() {
    if (engine::Transform* root = transform().root()) motoController = root->gameObject().GetComponent<MotoController>();
    motoAnimController = GetComponent<MotoAnimController>();
    if (MotoAnimController* anim = motoAnimController.get()) {
        // The hip and head constraints keep a list of weighted sources, while the two-bone ones
        // have a single target, hence the two ways of finding targets below.
        hipRange = ConstraintOn<engine::MultiParentConstraint>(anim->hipIK.get());
        headRange = ConstraintOn<engine::MultiAimConstraint>(anim->headIK.get());
        chestRange = ConstraintOn<engine::TwoBoneIKConstraint>(anim->chestIK.get());
        if (auto* leftFoot = ConstraintOn<engine::TwoBoneIKConstraint>(anim->leftFootIK.get()))
            leftFootIKTarget = leftFoot->target;
    }
    if (hipRange) hipIKTarget = FirstSource(hipRange->sourceObjects);
    if (headRange) headIKTarget = FirstSource(headRange->sourceObjects);
    if (chestRange) chestIKTarget = chestRange->target;
    // These two are found by their path below this object, so renaming or moving the rig's
    // children leaves the target null and that limb unposed.
    rightFootIKTarget = TwoBoneTargetAt(transform(), "Rig 1/RightFootIK");
    rightHandIKTarget = TwoBoneTargetAt(transform(), "Rig 1/RightHandIK");

    if (hipIKTarget) {
        hipOffset = hipIKTarget->localPosition();
        // Taken in world axes because Update sets the hip's world rotation; the feet and the hand
        // store local rotations and are set locally.
        initialHipRotationX = hipIKTarget->eulerAngles().x;
    }
    if (chestIKTarget) {
        chestOffset = chestIKTarget->localPosition();
        initialChestRotationX = chestIKTarget->eulerAngles().x;
    }
    if (headIKTarget) headOffset = headIKTarget->localPosition();
    if (leftFootIKTarget) {
        leftFootInitialPos = leftFootIKTarget->localPosition();
        leftFootInitialRot = leftFootIKTarget->localRotation();
    }
    if (rightFootIKTarget) {
        rightFootInitialPos = rightFootIKTarget->localPosition();
        rightFootInitialRot = rightFootIKTarget->localRotation();
    }
    if (rightHandIKTarget) {
        rightHandInitialPos = rightHandIKTarget->localPosition();
        rightHandInitialRot = rightHandIKTarget->localRotation();
    }
}

void MotoProceduralIKHandler::UpdateNoise(float dt) {
    if (!noiseProperties.useNoise) return;
    snapTime += dt;
    // Both timers start at zero, so the first call with noise on draws at once.
    if (snapTime < randomTime) return;
    snapTime = 0.0f;
    // A higher speedScale only shortens the least wait: at 4 the next draw comes after 0.25 to 1.1
    // s, at 1 after 1.0 to 1.1 s.
    randomTime = engine::Random::Range(1.0f / Clamp(noiseProperties.speedScale, 1.0f, 100.0f), 1.1f);
    perlinNoise = engine::Random::Range(-noiseProperties.noiseRange, noiseProperties.noiseRange);
    animatedNoise = perlinNoise;
}

void MotoProceduralIKHandler::PlaceFoot(engine::Transform& target, glm::vec3 initialPos, glm::quat initialRot,
                                        bool down, float side, float k, float dt) {
    // A lifted foot closes a share of the remaining way each frame, 20% at a 0.02 s step, and
    // starts from wherever it was. A planted foot is instead set straight from k, so its
    // smoothness depends on k changing smoothly.
    if (!down) {
        const float ease = Clamp(10.0f * dt, 0.0f, 1.0f);
        target.SetLocalPosition(glm::mix(target.localPosition(), initialPos, ease));
        target.SetLocalRotation(Interpolate(target.localRotation(), initialRot, ease));
        return;
    }
    const glm::vec3& i = impactDirection;
    // side is -1 for the left foot and 1 for the right. With k at 1 and no impact the left foot
    // moves by (-0.3, 0, 0.3) from its rest; with k at 0 it stays at rest.
    target.SetLocalPosition(initialPos + k * glm::vec3(0.1f * i.x + 0.3f * side, 0.1f * i.y, 0.1f * i.z + 0.3f));
    // The foot turns out and down onto the ground, mirrored for the right.
    const glm::quat planted = side < 0.0f ? engine::Euler(-113.0f, -117.0f, 289.0f) : engine::Euler(-113.0f, 117.0f, -289.0f);
    target.SetLocalRotation(Interpolate(initialRot, planted, k));
}

void MotoProceduralIKHandler::Update() {
    MotoController* moto = motoController.get();
    MotoAnimController* anim = motoAnimController.get();
    if (!moto || !anim) return;
    const float dt = engine::Time::deltaTime();
    const float lean = moto->customLeanAxis;
    const float accel = moto->customAccelerationAxis;
    const bool airborne = moto->isAirborne;
    const engine::Transform& bike = moto->transform();
    const glm::vec3 bikeEuler = bike.eulerAngles();
    UpdateNoise(dt);

    // The range bounds the weight at both ends: with (0.2, 0.8) a pickUpSpeed of 0 still gives 0.2
    // and one of 5 gives 0.8.
    if (chestRange) chestRange->SetWeight(Clamp(moto->pickUpSpeed, chestIKRange.x, chestIKRange.y));
    if (hipRange) hipRange->SetWeight(Clamp(moto->pickUpSpeed, hipIKRange.x, hipIKRange.y));
    if (headRange) headRange->SetWeight(Clamp(anim->speed, headIKRange.x, headIKRange.y));

    turnAngleX = FoldPitch(bikeEuler.x);
    // Clamping the share to 1 keeps a long frame from overshooting; a 0.02 s frame covers a fifth
    // of the remaining way.
    stuntModeBody += ((airborne ? 1.0f : 0.0f) - stuntModeBody) * Clamp(10.0f * dt, 0.0f, 1.0f);
    // Smoothed in world axes and only then turned into local ones, so a turning rider does not
    // disturb the smoothing. velocity is the smoother's own state and must persist between frames.
    impact = engine::Mathf::SmoothDamp(impact, -0.1f * moto->deceleration, velocity, kImpactSmoothTime, dt);
    impactDirection = transform().InverseTransformDirection(impact);
    const glm::vec3& i = impactDirection;

    if (chestIKTarget) {
        // Chest and hip shift to opposite sides, by -0.1 and 0.1 for a lean of 1, which bends the
        // torso instead of sliding it.
        chestIKTarget->SetLocalPosition(chestOffset +
                                        glm::vec3(-0.1f * lean + 0.1f * i.x, wheelieFactor + 0.1f * i.y, 0.1f * i.z));
        const glm::quat pose = engine::Euler(initialChestRotationX + turnAngleX, bikeEuler.y - 0.5f * lean, 0.5f * lean);
        // On the ground the blend is 0 and the target takes the pose. As it nears 1 in the air,
        // the target increasingly keeps the rotation it already has, and after landing the pose
        // takes over again gradually.
        chestIKTarget->SetRotation(Interpolate(pose, chestIKTarget->rotation(), stuntModeBody));
    }
    if (hipIKTarget) {
        hipIKTarget->SetLocalPosition(hipOffset + glm::vec3(0.1f * lean + 0.1f * i.x, 0.1f * i.y, 0.1f * i.z));
        const glm::quat pose = engine::Euler(initialHipRotationX + turnAngleX, bikeEuler.y, 0.5f * lean);
        hipIKTarget->SetRotation(Interpolate(pose, hipIKTarget->rotation(), stuntModeBody));
    }

    // Outside a freestyle jump the velocity counts as zero, so the head's offset fades out rather
    // than stopping dead on landing.
    const bool freestyleAir = airborne && moto->airTimeSettings.freestyle;
    const glm::vec3 airVelocity =
        freestyleAir && moto->rb ? transform().InverseTransformDirection(moto->rb->velocity()) : glm::vec3(0.0f);
    stuntModeHead += (airVelocity - stuntModeHead) * Clamp(2.0f * dt, 0.0f, 1.0f);
    // The chest was placed above with the previous frame's factor; the head below uses the new
    // one.
    wheelieFactor = StepWheelieFactor(wheelieFactor, moto->wheelieInput, moto->wheeliePower, dt);
    if (headIKTarget) {
        headIKTarget->SetLocalPosition(headOffset + glm::vec3(1.5f * lean + stuntModeHead.x + i.x, i.y,
                                                              stuntModeHead.z + i.z - 3.0f * wheelieFactor));
    }

    // Both feet share this factor; the left and right tests decide which of them uses it.
    const float k = FootDownFactor(moto->turnLeanAmount, accel);
    if (leftFootIKTarget)
        PlaceFoot(*leftFootIKTarget, leftFootInitialPos, leftFootInitialRot, LeftFootDown(moto->turnLeanAmount, airborne),
                  -1.0f, k, dt);
    if (rightFootIKTarget)
        PlaceFoot(*rightFootIKTarget, rightFootInitialPos, rightFootInitialRot,
                  RightFootDown(moto->turnLeanAmount, airborne), 1.0f, k, dt);

    // Easing hides the jump in gearRatio at a gear change. At an eased ratio of 0.5 the hand drops
    // by 0.0375 and turns halfway to its end rotation.
    smoothGearRatio += (moto->engineSettings.gearRatio - smoothGearRatio) * Clamp(5.0f * dt, 0.0f, 1.0f);
    if (rightHandIKTarget) {
        rightHandIKTarget->SetLocalPosition(rightHandInitialPos +
                                            glm::vec3(0.0f, -0.075f * Clamp(smoothGearRatio, 0.0f, 1.0f), 0.0f));
        rightHandIKTarget->SetLocalRotation(
            Interpolate(rightHandInitialRot, engine::Euler(74.7f, 34.7f, 19.5f), smoothGearRatio));
    }
}

}  // namespace TarvelScripts
