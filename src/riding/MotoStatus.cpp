/*
 * Turns two flags, onBike and dislodged, into physical changes of the bike, comparing each with
 * the value handled last so that one change is acted on once. A hard city contact only sets
 * dislodged and fails the run; a later Update swaps the colliders, moves the centre of mass and
 * spawns the ragdoll, or undoes this when the flag clears. Standing up and parking run as
 * coroutines over several frames, and both they and the delayed toggle switch the same
 * motoController.
 */
#include "riding/MotoStatus.h"

#include <vector>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoController.h"
#include "riding/RideRun.h"
#include "riding/RideSound.h"
#include "riding/StuntsHandler.h"

namespace TarvelScripts {

void MotoStatus::Start() {
    motoController = GetComponent<MotoController>();
    rb = GetComponent<engine::Rigidbody>();
    StartCoroutine(BikeStand(onBike ? 1 : 0));
}

void MotoStatus::OnCollisionEnter(const engine::Collision& collision) {
    RideRun* run = RideRun::Get();
    // A wheel and the frame may both report one crash; the rider is thrown off once.
    if (!run || !run->InCity() || dislodged) return;
    // A police contact is a bust, never a crash: the stunt rules end that run.
    if (collision.collider && collision.collider->CompareTag("Police")) return;
    const float impact = glm::length(collision.relativeVelocity);
    // The negated comparison also rejects a NaN impact; at the default threshold a contact of
    // exactly 20 is no crash.
    if (!(impact > impactThreshold) || !ragdollPrefab) return;
    engine::Debug::Log(fmt::format("Collision detected with impact: {}", impact));
    if (run->ProtectionOn()) return;
    // Set only after the protection check, so a protected contact is logged but leaves the rider
    // on. Once set, further contacts return early.
    dislodged = true;
    if (RideSound* sound = RideSound::Get()) sound->PlayCrash();
    run->FailRun(FailScenario::Crash);
}

void MotoStatus::Update() {
    if (dislodged != prevDislodged) {
        if (dislodged) ThrowOff();
        else BackOn();
        prevDislodged = dislodged;
    }
    if (onBike != prevOnBike) {
        // A thrown rider counts as off the bike, so the bike is parked even if onBike has just
        // become true.
        StartCoroutine(BikeStand(onBike && !dislodged ? 1 : 0));
        prevOnBike = onBike;
    }
}

void MotoStatus::ThrowOff() {
    if (inactiveColliders) {
        SetWheelCollidersEnabled(false);
        inactiveColliders->SetActive(true);
        SetControllerEnabled(false);
    } else {
        StartCoroutine(MotocontrollerToggle(false));
    }
    if (rb) {
        if (auto* box = GetComponent<engine::BoxCollider>()) rb->SetCenterOfMass(box->center());
    }
    // The rider leaves from the seat with the bike's speed; the template makes the body.
    if (ragdollPrefab) {
        ragdollPrefab.localScale = glm::vec3(kRagdollScale);
        const engine::Transform& t = transform();
        instantiatedRagdoll = engine::Instantiate(ragdollPrefab, t.position(), t.rotation());
        if (rb && instantiatedRagdoll) {
            std::vector<engine::Rigidbody*> bodies;
            instantiatedRagdoll->GetComponentsInChildren<engine::Rigidbody>(bodies);
            // Each body of the ragdoll gets the bike's velocity, so the limbs move off together
            // instead of one dragging the rest.
            for (engine::Rigidbody* body : bodies) body->SetVelocity(rb->velocity());
        }
    }
}

void MotoStatus::BackOn() {
    if (inactiveColliders) {
        SetWheelCollidersEnabled(true);
        inactiveColliders->SetActive(false);
        SetControllerEnabled(true);
    } else {
        StartCoroutine(MotocontrollerToggle(true));
    }
    auto* stunts = GetComponent<StuntsHandler>();
    // The normal offset is not restored while a wheelie is active, so getting back on leaves the
    // centre of mass alone then.
    if (rb && motoController && !(stunts && stunts->isWheelieActive))
        rb->SetCenterOfMass(motoController->centerOfMassOffset);
    if (instantiatedRagdoll) engine::Destroy(instantiatedRagdoll.get());
    instantiatedRagdoll = {};
}

void MotoStatus::SetWheelCollidersEnabled(bool enabled) {
    if (!motoController) return;
    for (engine::GameObject* wheel : {motoController->motoGeometry.fPhysicsWheel.get(),
                                      motoController->motoGeometry.rPhysicsWheel.get()}) {
        if (!wheel) continue;
        if (auto* collider = wheel->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
    }
}

void MotoStatus::SetControllerEnabled(bool enabled) {
    if (motoController) motoController->SetEnabled(enabled);
}

engine::Routine MotoStatus::MotocontrollerToggle(bool toggle) {
    co_await engine::WaitForSeconds(kToggleDelay);
    SetControllerEnabled(toggle);
}

engine::Routine MotoStatus::BikeStand(int instruction) {
    if (instruction == 1) {
        float t = 0.0f;
        do {
            t += kStandRate * engine::Time::deltaTime();
            if (rb) {
                // The target keeps the current pitch and yaw and removes only the roll. It is
                // rebuilt each frame from the current rotation, so t is the share of the remaining
                // roll taken off.
                const glm::vec3 e = engine::EulerAngles(rb->rotation());
                rb->SetRotation(engine::Slerp(rb->rotation(), engine::Euler(e.x, e.y, 0.0f), t));
            }
            co_await engine::NextFrame{};
        } while (t <= 1.0f);
        SetControllerEnabled(true);
        if (rb) rb->SetConstraints(engine::RigidbodyConstraints::None);
    } else if (instruction == 0) {
        float t = 0.0f;
        do {
            t += kStandRate * engine::Time::deltaTime();
            // Steering runs from 0 to about -1 in roughly 0.2 s, and the controller is switched
            // off only after that.
            if (motoController) motoController->customSteerAxis = -t;
            co_await engine::NextFrame{};
        } while (t <= 1.0f);
        SetControllerEnabled(false);
        co_await engine::WaitForSeconds(1.0f);
        float l = 0.0f;
        do {
            l += kStandRate * engine::Time::deltaTime();
            if (rb) {
                const glm::vec3 e = engine::EulerAngles(rb->rotation());
                rb->SetRotation(engine::Euler(e.x, e.y, kParkedRollDegrees * l));
            }
            co_await engine::NextFrame{};
        } while (l <= 1.0f);
        // The last pass can overshoot: with 0.03 s frames l goes from 0.9 to 1.05, a roll of 5.25
        // degrees. The exact angle is therefore set once more before the body is frozen.
        if (rb) {
            const glm::vec3 e = engine::EulerAngles(rb->rotation());
            rb->SetRotation(engine::Euler(e.x, e.y, kParkedRollDegrees));
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        }
    }
}

}  // namespace TarvelScripts
