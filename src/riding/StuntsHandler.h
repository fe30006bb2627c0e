#pragma once
// Wheelies and stoppies on the bike body: lifts and drops the nose, shifts the centre of mass,
// counts stunt time, pays the wheelie score when a stunt ends safely, shows the stunt HUD and
// ends the run on a police contact or a crash landing. Also blends the rider's stunt poses.
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "riding/RidingOrder.h"
#include "riding/StuntOption.h"

namespace engine {
class Rigidbody;
}

namespace TarvelScripts {

class MotoController;

class StuntsHandler : public engine::Component {
public:
    // -- Settings: tuning and wiring the scene sets --
    float wheelieLiftTorque = 200.0f;      // Nose-up angular acceleration factor while held
    float wheelieDropTorque = 100.0f;      // Nose-down factor after release
    float maxWheelieAngle = 80.0f;         // Lift stops at this nose-up pitch; full shift here (degrees)
    float tutorialWheelieAngle = 45.0f;    // Nose-up pitch the tutorial's wheelie lesson waits for (degrees)
    float safeWheelieAngle = 30.0f;        // Kept for scenes; not read (degrees)
    float maxCOMOffsetZ = -0.85f;          // Full backward centre-of-mass shift in a wheelie (m)
    float stoppieLiftTorque = 180.0f;      // Nose-down factor while held
    float stoppieDropTorque = 100.0f;      // Nose-up factor after release
    float maxStoppieAngle = 60.0f;         // Lift stops at this nose-down pitch; full shift here (degrees)
    float maxCOMOffsetForward = 0.85f;     // Full forward centre-of-mass shift in a stoppie (m)
    float stoppieMinSpeed = 20.0f;         // Stoppie lift only above this speed (m/s)
    float stoppieBrakeForce = 1000.0f;     // Forward speed removed per second in a stoppie (m/s²)
    float crashPitchThreshold = -80.0f;    // Crash angle, also the scraped-landing angle (degrees)
    float flipPreventionThreshold = -85.0f;// Kept for scenes; not read (degrees)
    float minCrashImpact = 8.0f;           // Crash impact threshold (impulse per step length)
    engine::Ref<engine::GameObject> SparkParticles;  // Shown on ground contact; optional
    engine::Ref<engine::VirtualCamera> FPCam;        // The bike's first-person camera
    // -- Run-time state --
    engine::Ref<engine::Text> currentScoreText;      // Taken from the HUD at start
    engine::Ref<engine::Text> StuntTimerText;        // Taken from the HUD at start
    engine::Ref<engine::Text> angleText;             // Taken from the HUD at start
    bool isWheelieActive = false;          // A wheelie is running
    bool isStoppieActive = false;          // A stoppie is running
    bool hasCrashed = false;               // Busted or crashed since the last stunt start
    // -- Settings: tuning and wiring the scene sets --
    float ScoreFactor = 1.25f;             // Score = time + time × factor
    // -- Run-time state --
    float stuntTime = 0.0f;                // Counted time of the running stunt (s)
    float currentScore = 0.0f;             // Cash score of the running wheelie
    // -- Settings: tuning and wiring the scene sets --
    int totalScore = 0;                    // Kept for scenes; not used
    // -- Run-time state --
    engine::Ref<MotoController> moto;      // The bike step on this body
    engine::Ref<engine::Rigidbody> rb;     // The body
    glm::vec3 centerOfMassOffset{0.0f};    // Centre of mass without a stunt (m, body axes)
    float pitch = 0.0f;                    // Pitch of this step (degrees, negative nose up)
    bool rearGrounded = false;             // The body touches a collider tagged "Ground"
    // -- Settings: tuning and wiring the scene sets --
    bool isStuntActive = false;            // Kept for scenes; not used
    std::vector<StuntOption> stuntOptions; // Stunt poses, by button index
    // -- Run-time state --
    std::optional<StuntOption> _activeStunt;       // Pose applied now
    engine::Coroutine _transitionRoutine;          // Running pose blend
    bool isInStuntMode = false;            // A stunt is being counted

    void ActivateStunt(int index, float blendTime);
    void ResetStunt();
    void SetGrounded(bool grounded);
    void ShowStuntUI();
    void HideStuntUI();
    void EndStuntSafely();
    void UpdateUI();
    // A police car touched the bike (its frame or a wheel): busted, once per run.
    void PoliceContact();
    float GetPitchAngle() const;

    int ExecutionOrder() const override { return RidingOrder::kStuntsHandler; }
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    bool StuntActive() const { return isWheelieActive || isStoppieActive; }
    void StartStunt(bool wheelie);
    void WheelieStep(float dt);
    void StoppieStep(float dt);
    // Angular acceleration about the body's right axis: positive lowers the nose.
    void PitchAcceleration(float amount, float dt);
    void AbortStunt();
    void Busted();
    void GroundContact(const engine::Collision& collision);
    // Tells the run about a violation by this bike (the city calls the police).
    void ReportViolation(std::string_view violation);
    engine::Routine TransitionStunt(std::vector<StuntPartMapping> mappings, float defaultTarget, float stuntTarget,
                                    float duration);
};

}  // namespace TarvelScripts
