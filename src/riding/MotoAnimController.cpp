/*
 * Keeps the rider's visible state in step with the bike: it feeds the animator, swaps the seated
 * and the standing character, and blends the foot and rig constraint weights. Start finds the
 * bike's components on the root object, and Update then works from their state each frame. Update
 * returns early while the rider is dislodged, airborne or off the bike, so clip changes are
 * watched only while riding on the ground. Weight changes run as coroutines spread over several
 * frames.
 */
#include "riding/MotoAnimController.h"

#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/Rig.h"
#include "platform/anim/RigConstraint.h"
#include "platform/core/Application.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoController.h"
#include "riding/MotoStatus.h"
#include "riding/RideRun.h"
#include "riding/RiderPoseRules.h"
#include "riding/StuntsHandler.h"

namespace TarvelScripts {

void MotoAnimController::Start() {
    engine::GameObject& bike = transform().root()->gameObject();
    motoController = bike.GetComponent<MotoController>();
    stuntsHandler = bike.GetComponent<StuntsHandler>();
    motoStatus = bike.GetComponent<MotoStatus>();
    // The rig is looked up on the parent of the hip constraint's object; if none is found,
    // AdjustRigWeight skips the rig weight but still swaps the characters.
    if (hipIK && hipIK->transform().parent()) rig = hipIK->transform().parent()->gameObject().GetComponent<engine::Rig>();
    if (motoStatus) onOffBike = motoStatus->onBike;
    engine::SetShown(characterGeometry.get(), onOffBike);
    engine::SetShown(externalCharacter.get(), !onOffBike);
    anim = GetComponent<engine::Animator>();
    SetConstraintWeight(leftFootIK.get(), 0.0f);
}

// The velocity is turned into the bike's own axes, so rolling backwards reads as negative.
float MotoAnimController::ForwardSpeed() const {
    if (!motoController || !motoController->rb) return 0.0f;
    const engine::Transform& bike = motoController->transform();
    return bike.InverseTransformDirection(motoController->rb->velocity()).z;
}

void MotoAnimController::Update() {
    const float dt = engine::Time::deltaTime();
    // Return and R are desktop debug keys: they act only with --debug-keys.
    const bool debugKeys = engine::Application::debugKeysEnabled();
    if (debugKeys && characterGeometry && externalCharacter && engine::Input::GetKeyDown(engine::KeyCode::Return) &&
        ForwardSpeed() <= kStandStillSpeed && waitTime == 0.0f) {
        ToggleOnBike();
    }
    // The clamp ends the countdown at exactly 0, which the equality test above needs before it
    // allows another toggle.
    waitTime = engine::Mathf::Clamp(waitTime - dt, 0.0f, kGetOnOffLock);

    speed = ForwardSpeed();
    isAirborne = motoController && motoController->isAirborne;
    if (anim) {
        anim->SetFloat("Speed", speed);
        anim->SetBool("isAirborne", isAirborne);
    }

    if (motoStatus && motoStatus->dislodged) {
        engine::SetShown(characterGeometry.get(), false);
        if (debugKeys && engine::Input::GetKeyDown(engine::KeyCode::R)) Revive();
        return;
    }
    // Returning here leaves previousClipName alone, so a clip that changed in the air is compared
    // with the last one seen on the ground after touchdown.
    if (isAirborne || (motoStatus && !motoStatus->onBike)) return;
    WatchClips();
}

// Starts the lock, then flips the rider state. The number handed to AdjustRigWeight is the
// direction: 0 for getting on, 1 for getting off.
void MotoAnimController::ToggleOnBike() {
    waitTime = kGetOnOffLock;
    PlaceExternalCharacter(false);
    if (!motoStatus) return;
    motoStatus->onBike = !motoStatus->onBike;
    if (motoStatus->onBike) {
        if (anim) anim->Play("OnBike");
        StartCoroutine(AdjustRigWeight(0));
    } else {
        if (anim) anim->Play("OffBike");
        StartCoroutine(AdjustRigWeight(1));
    }
}

// Called only from Update's dislodged branch, which has already checked motoStatus. Clearing
// dislodged is essential, because that branch hides the character again on each frame while the
// flag is set.
void MotoAnimController::Revive() {
    // A failed run stays failed: nothing brings the rider back behind the result panel.
    if (RideRun::CurrentRunOver()) return;
    engine::SetShown(characterGeometry.get(), true);
    motoStatus->dislodged = false;
    if (stuntsHandler) stuntsHandler->hasCrashed = false;
}

void MotoAnimController::WatchClips() {
    // Assigned in place: the names are short and the strings keep their room.
    if (anim) currentClipName = anim->currentClipName();
    else currentClipName.clear();
    switch (FootBlendForClipChange(previousClipName, currentClipName)) {
        case FootBlend::LeftFootOn: StartCoroutine(LeftFootIK(0)); break;
        case FootBlend::LeftFootOff: StartCoroutine(LeftFootIK(1)); break;
        case FootBlend::IdleFootOn: StartCoroutine(LeftFootIdleIK(0)); break;
        case FootBlend::IdleFootOff: StartCoroutine(LeftFootIdleIK(1)); break;
        case FootBlend::None: break;
    }
    // Stored only after the comparison; stored earlier, the two names would always match and no
    // change would be seen.
    previousClipName = currentClipName;
}

void MotoAnimController::SetConstraintWeight(engine::GameObject* holder, float weight) {
    if (!holder) return;
    if (auto* constraint = holder->GetComponent<engine::RigConstraint>()) constraint->SetWeight(weight);
}

float MotoAnimController::ConstraintWeight(engine::GameObject* holder) const {
    if (!holder) return 0.0f;
    auto* constraint = holder->GetComponent<engine::RigConstraint>();
    return constraint ? constraint->weight() : 0.0f;
}

// Puts the standing character 0.5 to the rider's left and 0.1 ahead. With turn it also takes a
// heading from the rider, keeping its own pitch and roll: a rider heading of 30° gives 110°.
void MotoAnimController::PlaceExternalCharacter(bool turn) {
    if (!externalCharacter) return;
    const engine::Transform& rider = transform();
    engine::Transform& standing = externalCharacter->transform();
    standing.SetPosition(rider.position() - 0.5f * rider.right() + 0.1f * rider.forward());
    if (turn) {
        const glm::vec3 own = standing.eulerAngles();
        standing.SetRotation(engine::Euler(own.x, rider.eulerAngles().y + 80.0f, own.z));
    }
}

engine::Routine MotoAnimController::LeftFootIK(int offset) {
    float t = 0.0f;
    while (true) {
        t += kRampRate * engine::Time::deltaTime();
        SetConstraintWeight(leftFootIK.get(), RampWeight(offset, t));
        // The ground foot takes what the peg foot leaves, as the constraint holds it.
        SetConstraintWeight(leftFootIdleIK.get(), 1.0f - ConstraintWeight(leftFootIK.get()));
        // The test follows the write, so the last weight is written with t already past 1 and the
        // ramp does not stop short of its end.
        if (t > 1.0f) break;
        co_await engine::NextFrame{};
    }
}

// Blends the idle foot alone; unlike LeftFootIK it leaves the other foot constraint's weight as it
// is.
engine::Routine MotoAnimController::LeftFootIdleIK(int offset) {
    float t = 0.0f;
    while (true) {
        t += kRampRate * engine::Time::deltaTime();
        SetConstraintWeight(leftFootIdleIK.get(), RampWeight(offset, t));
        if (t > 1.0f) break;
        co_await engine::NextFrame{};
    }
}

engine::Routine MotoAnimController::AdjustRigWeight(int offset) {
    // Started but not awaited, so the foot blend runs alongside the rig ramp below.
    StartCoroutine(LeftFootIK(1));
    // Getting on swaps the characters before the ramp, while getting off swaps them after the ramp
    // and the delay, so the seated character stays visible during both blends.
    if (offset == 0) {
        engine::SetShown(characterGeometry.get(), true);
        engine::SetShown(externalCharacter.get(), false);
    }
    float t = 0.0f;
    while (true) {
        t += kRampRate * engine::Time::deltaTime();
        if (rig) rig->SetWeight(RampWeight(offset, t));
        if (t > 1.0f) break;
        co_await engine::NextFrame{};
    }
    if (offset == 1) {
        co_await engine::WaitForSeconds(kDismountDelay);
        engine::SetShown(characterGeometry.get(), false);
        engine::SetShown(externalCharacter.get(), true);
        // Placed again with the turn, which picks up any movement of the rider since ToggleOnBike
        // first placed it.
        PlaceExternalCharacter(true);
    }
}

}  // namespace TarvelScripts
