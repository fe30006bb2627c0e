/*
 * Runs one wheelie or stoppie at a time on the bike body and ends it either paid or aborted.
 * FixedUpdate measures the pitch, starts a stunt from the bike's inputs, runs its step and
 * refreshes the labels. A step that finds the stunt over calls EndStuntSafely, which pays; police
 * contacts and crash landings arrive through collision callbacks and go through AbortStunt, which
 * does not. Both ways also drop the rider's pose through ResetStunt. The pose blend is a separate
 * coroutine that shares only _activeStunt and _transitionRoutine with the rest.
 */
#include "riding/StuntsHandler.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Shown.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "riding/MotoController.h"
#include "riding/MotoStatus.h"
#include "riding/RideHud.h"
#include "riding/RideRecords.h"
#include "riding/RideRun.h"
#include "riding/RideSound.h"
#include "riding/RideTutorial.h"
#include "riding/StuntLabels.h"
#include "riding/PitchFolding.h"
#include "riding/StuntRules.h"

namespace TarvelScripts {

namespace {

bool OtherTagged(const engine::Collision& collision, std::string_view tag) {
    return collision.collider && collision.collider->CompareTag(tag);
}


void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void StuntsHandler::Start() {
    moto = GetComponent<MotoController>();
    if (RideHud* hud = RideHud::Get()) {
        const RideHud::StuntReadouts texts = hud->StuntTexts();
        currentScoreText = texts.score;
        angleText = texts.angle;
        StuntTimerText = texts.timer;
        hud->ShowScores(false);
    }
    // Without a bike, rb stays as it was and FixedUpdate does nothing while either is missing. The
    // offset is copied once, as the base that each stunt's shift is added to.
    if (moto) {
        rb = moto->rb;
        centerOfMassOffset = moto->centerOfMassOffset;
    }
}

float StuntsHandler::GetPitchAngle() const { return FoldPitch(engine::EulerPitch(transform().localRotation())); }

void StuntsHandler::FixedUpdate() {
    MotoController* bike = moto.get();
    engine::Rigidbody* body = rb.get();
    if (!bike || !body) return;
    // Once the run has failed the stunt step stops: no timers, cash or HUD behind the result panel.
    if (RideRun::CurrentRunOver()) return;
    const float dt = engine::Time::fixedDeltaTime();

    // Kept in the field because GroundContact, called from a collision, judges the landing by this
    // value.
    pitch = GetPitchAngle();
    // Neither way of ending a stunt restores the centre of mass; this line undoes the shift on a
    // later step with no stunt running.
    if (!bike->stuntMode && !StuntActive()) body->SetCenterOfMass(centerOfMassOffset);

    if (!StuntActive()) {
        // Wheelie wins when both inputs are held. No new stunt starts while one is active, so the
        // two flags are never both set here.
        if (bike->wheelieInput) StartStunt(true);
        else if (bike->stoppieInput) StartStunt(false);
    }
    if (isWheelieActive) WheelieStep(dt);
    if (isStoppieActive) StoppieStep(dt);
    UpdateUI();
}

void StuntsHandler::StartStunt(bool wheelie) {
    isWheelieActive = wheelie;
    isStoppieActive = !wheelie;
    // Clearing this lets police contacts and hard landings count again after an earlier bust or
    // crash.
    hasCrashed = false;
    stuntTime = 0.0f;
    currentScore = 0.0f;
    ShowStuntUI();
}

void StuntsHandler::PitchAcceleration(float amount, float dt) {
    // The amount is scaled by the step length before it is applied: 200 at a 0.02 s step asks for
    // an acceleration of 4, whatever the body's mass.
    rb->AddTorque(transform().right() * amount * dt, engine::ForceMode::Acceleration);
}

// Shifts the mass backwards, lifts while the input is held, counts time and score, and ends the
// wheelie once the nose is level or the body touches ground. The lift comes before the end test,
// so a wheelie begun from level still gets its push in the step that closes it with nothing paid.
void StuntsHandler::WheelieStep(float dt) {
    MotoController& bike = *moto;
    // At pitch -40 with a maximum of 80 half the shift applies: -0.85 × 0.5 = -0.425 m along the
    // body's z axis.
    rb->SetCenterOfMass(centerOfMassOffset + glm::vec3(0.0f, 0.0f, maxCOMOffsetZ * ComShiftFraction(pitch, maxWheelieAngle)));
    if (bike.wheelieInput && pitch > -maxWheelieAngle && !rearGrounded) PitchAcceleration(-wheelieLiftTorque, dt);

    if (WheelieCounts(pitch, glm::length(rb->velocity()))) {
        stuntTime += dt;
        isInStuntMode = true;
        // Recomputed from the total time rather than added up, so the score always matches
        // stuntTime.
        currentScore = StuntScore(stuntTime, ScoreFactor);
        if (RideTutorial* tutorial = RideTutorial::Get()) tutorial->WheelieCounted(stuntTime);
        ReportViolation("Reckless Driving");
    } else if (!bike.wheelieInput && pitch < 0.0f) {
        // Reached only in a step that did not count, that is with the nose within 5 degrees of
        // level or at 3 m/s or slower.
        PitchAcceleration(wheelieDropTorque, dt);
    }
    if (pitch >= 0.0f || rearGrounded) EndStuntSafely();
}

// Mirror of WheelieStep with positive pitch, plus braking. It never writes currentScore, so a
// stoppie pays 0, though its time can still set the best stunt time.
void StuntsHandler::StoppieStep(float dt) {
    MotoController& bike = *moto;
    rb->SetCenterOfMass(centerOfMassOffset +
                        glm::vec3(0.0f, 0.0f, maxCOMOffsetForward * ComShiftFraction(pitch, maxStoppieAngle)));
    // Braking comes before the speed tests below, each of which reads the velocity from the body
    // again.
    rb->SetVelocity(StoppieBrake(rb->velocity(), transform().forward(), stoppieBrakeForce, dt));

    if (bike.stoppieInput && pitch < maxStoppieAngle && glm::length(rb->velocity()) > stoppieMinSpeed) {
        PitchAcceleration(stoppieLiftTorque, dt);
    } else if (!bike.stoppieInput && pitch > 0.0f) {
        PitchAcceleration(-stoppieDropTorque, dt);
    }
    if (StoppieCounts(pitch, glm::length(rb->velocity()))) {
        stuntTime += dt;
        isInStuntMode = true;
        ReportViolation("Reckless Driving");
    }
    if (pitch <= 0.0f || glm::length(rb->velocity()) < 1.0f) EndStuntSafely();
}

// Pays and closes the stunt. The payout is taken first, and stuntTime and currentScore are cleared
// only after the run and the records have used them; clearing them earlier would report a stunt of
// 0 s. With no score, as after a stoppie, it adds 0 cash.
void StuntsHandler::EndStuntSafely() {
    const int paid = StuntCash(currentScore);
    RideRecords::SetCash(RideRecords::Cash() + paid);
    isWheelieActive = false;
    isStoppieActive = false;
    ResetStunt();
    HideStuntUI();
    if (RideRun* run = RideRun::Get()) run->StuntFinished(stuntTime, paid);
    if (RideRecords::BestStuntTime() < stuntTime) RideRecords::SetBestStuntTime(stuntTime);
    stuntTime = 0.0f;
    currentScore = 0.0f;
    // Shown after SetCash, so the label includes this payout.
    if (RideHud* hud = RideHud::Get()) hud->ShowCashText(CashLabel(RideRecords::Cash()));
    isInStuntMode = false;
    if (RideTutorial* tutorial = RideTutorial::Get()) tutorial->StuntEndedSafely();
}

void StuntsHandler::UpdateUI() {
    // The stunt flags first: outside a stunt the labels' handles are not read at all.
    if (!StuntActive() || !currentScoreText || !angleText) return;
    currentScoreText->text = ScoreLabel(currentScore);
    // The timer label may be missing by itself; without the score or angle label the method has
    // already returned, and the tutorial gets no pitch either.
    SetText(StuntTimerText, StuntTimerLabel(stuntTime));
    angleText->text = AngleLabel(pitch);
    angleText->color = AngleColor(pitch);
    if (RideTutorial* tutorial = RideTutorial::Get()) tutorial->StuntPitch(pitch, tutorialWheelieAngle);
}

void StuntsHandler::ShowStuntUI() {
    if (RideHud* hud = RideHud::Get()) hud->ShowStuntHud(true);
}

void StuntsHandler::HideStuntUI() {
    if (RideHud* hud = RideHud::Get()) hud->ShowStuntHud(false);
}

void StuntsHandler::ReportViolation(std::string_view violation) {
    if (RideRun* run = RideRun::Get()) run->ReportViolation(gameObject(), violation);
}

void StuntsHandler::SetGrounded(bool grounded) {
    rearGrounded = grounded;
    // Drops only the rider's pose. A running wheelie is ended by its own next step, which reads
    // rearGrounded.
    if (grounded) ResetStunt();
}

// Ends the running stunt without paying: a bust or a crash.
void StuntsHandler::AbortStunt() {
    isWheelieActive = false;
    isStoppieActive = false;
    // Blocks further busts and crash landings until StartStunt clears it.
    hasCrashed = true;
    ResetStunt();
    stuntTime = 0.0f;
    currentScore = 0.0f;
    HideStuntUI();
    if (auto* status = GetComponent<MotoStatus>()) status->dislodged = true;
}

void StuntsHandler::OnCollisionEnter(const engine::Collision& collision) {
    if (OtherTagged(collision, "Police")) PoliceContact();
    if (OtherTagged(collision, "Ground")) GroundContact(collision);
}

void StuntsHandler::OnCollisionExit(const engine::Collision& collision) {
    if (OtherTagged(collision, "Ground")) rearGrounded = false;
}

void StuntsHandler::PoliceContact() {
    // Needs no running stunt: a bike that is just riding is busted too.
    if (!hasCrashed) Busted();
}

// AbortStunt sets hasCrashed before FailRun is called, so a police contact arriving from then on
// is ignored. Without a RideRun the stunt is still aborted and the sounds still play.
void StuntsHandler::Busted() {
    RideRun* run = RideRun::Get();
    if (run) run->CaughtByPolice();
    AbortStunt();
    if (RideSound* sound = RideSound::Get()) {
        sound->PlayCrash();
        sound->StopMusic();
    }
    if (run) run->FailRun(FailScenario::Busted);
    engine::Debug::Log("Collided with Police");
}

void StuntsHandler::GroundContact(const engine::Collision& collision) {
    rearGrounded = true;
    // Comes before the landing is classified, so sparks show on soft touches and outside stunts as
    // well.
    engine::SetShown(SparkParticles, true);
    GroundContactInput in;
    in.stuntActive = StuntActive();
    in.hasCrashed = hasCrashed;
    // Only the vertical part counts. An impulse of 0.2 over a 0.02 s step gives 10, above the
    // default crash threshold of 8.
    in.impact = collision.impulse.y / engine::Time::fixedDeltaTime();
    in.pitch = pitch;
    in.crashPitchThreshold = crashPitchThreshold;
    in.minCrashImpact = minCrashImpact;
    RideRun* run = RideRun::Get();
    // Without a run there is no protection.
    in.protectionOn = run && run->ProtectionOn();

    switch (ClassifyGroundContact(in)) {
        case GroundLanding::Crash: {
            AbortStunt();
            if (RideSound* sound = RideSound::Get()) sound->PlayCrash();
            if (run) run->FailRun(FailScenario::Crash);
            break;
        }
        case GroundLanding::Snap: {
            // The stunt flags stay set here. The next stunt step ends the stunt and pays it: a
            // wheelie while rearGrounded still holds, a stoppie because its speed is below 1 m/s.
            if (!rb) break;
            const glm::vec3 e = transform().eulerAngles();
            // Only pitch is corrected, -85 becoming -80 by default; yaw and roll are kept.
            rb->SetRotation(engine::Euler(SnappedPitch(pitch, crashPitchThreshold), e.y, e.z));
            rb->SetAngularVelocity(glm::vec3(0.0f));
            rb->SetVelocity(glm::vec3(0.0f));
            if (RideSound* sound = RideSound::Get()) sound->PlayScratch();
            engine::Haptics::Impact(engine::HapticImpact::Light);
            break;
        }
        case GroundLanding::None: break;
    }
}

void StuntsHandler::ActivateStunt(int index, float blendTime) {
    // Returns the old pose's limbs to riding weights first; limbs the new pose does not move would
    // otherwise stay in the old one. An index out of range therefore just clears the pose.
    if (_activeStunt) ResetStunt();
    if (index < 0 || index >= static_cast<int>(stuntOptions.size())) return;
    _activeStunt = stuntOptions[static_cast<std::size_t>(index)];
    StopCoroutine(_transitionRoutine);
    _transitionRoutine = StartCoroutine(TransitionStunt(_activeStunt->mappings, 0.0f, 1.0f, blendTime));
    if (RideTutorial* tutorial = RideTutorial::Get()) tutorial->StuntPoseChosen();
}

void StuntsHandler::ResetStunt() {
    // The blend must stop before the weights are set, or its next frame would overwrite them.
    StopCoroutine(_transitionRoutine);
    _transitionRoutine = {};
    if (_activeStunt) {
        for (const StuntPartMapping& m : _activeStunt->mappings) {
            if (m.defaultIK) m.defaultIK->SetWeight(1.0f);
            if (m.stuntIK) m.stuntIK->SetWeight(0.0f);
        }
    }
    _activeStunt.reset();
}

// Blends linearly from the weights found at the start to the targets. The mappings are taken by
// value because the coroutine outlives the call and _activeStunt may be replaced or cleared
// meanwhile.
engine::Routine StuntsHandler::TransitionStunt(std::vector<StuntPartMapping> mappings, float defaultTarget,
                                               float stuntTarget, float duration) {
    struct Start {
        float defaultWeight;
        float stuntWeight;
    };
    // Parallel to mappings by index; a missing constraint gets a placeholder 0 to keep the two
    // aligned.
    std::vector<Start> starts;
    starts.reserve(mappings.size());
    for (const StuntPartMapping& m : mappings) {
        starts.push_back({m.defaultIK ? m.defaultIK->weight() : 0.0f, m.stuntIK ? m.stuntIK->weight() : 0.0f});
    }
    float t = 0.0f;
    while (t < duration) {
        t += engine::Time::deltaTime();
        // For a 0.5 s blend at t = 0.1, k is 0.2, so a default weight going from 1 to 0 stands at
        // 0.8. The loop condition rules out a duration of 0 here.
        const float k = engine::Mathf::Clamp(t / duration, 0.0f, 1.0f);
        for (std::size_t i = 0; i < mappings.size(); ++i) {
            const StuntPartMapping& m = mappings[i];
            if (m.defaultIK) m.defaultIK->SetWeight(starts[i].defaultWeight + (defaultTarget - starts[i].defaultWeight) * k);
            if (m.stuntIK) m.stuntIK->SetWeight(starts[i].stuntWeight + (stuntTarget - starts[i].stuntWeight) * k);
        }
        co_await engine::NextFrame{};
    }
    // Sets the exact targets, which is all that happens when the duration is 0 or less.
    for (const StuntPartMapping& m : mappings) {
        if (m.defaultIK) m.defaultIK->SetWeight(defaultTarget);
        if (m.stuntIK) m.stuntIK->SetWeight(stuntTarget);
    }
}

}  // namespace TarvelScripts
