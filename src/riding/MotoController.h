#pragma once
// The controller of one motorcycle. Each physics step it steers the front wheel and the
// handlebar, picks an automatic gear, drives the rear wheel, pushes, brakes and reverses the
// body, leans it into turns, damps the wheels' sideways slide, tells whether the bike is in
// the air and holds the body's orientation; for the player's bike it then applies the stuck
// failure, the speed readout and the city's speeding chase. The input fields are written by
// the keyboard path below, the touch controls or the AI bridge.
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "riding/AirTimeSettings.h"
#include "riding/EngineSettings.h"
#include "riding/MotoGeometry.h"
#include "riding/RidingOrder.h"
#include "riding/WheelFrictionSettings.h"

namespace TarvelScripts {

class StuntsHandler;

class MotoController : public engine::Component {
public:
    // -- Settings: tuning and wiring the scene sets --
    bool IsAI = false;                        // Ridden by the AI: no game rules, no keyboard
    EngineSettings engineSettings;
    MotoGeometry motoGeometry;
    WheelFrictionSettings wheelFrictionSettings;
    engine::AnimationCurve steerAngle;        // Steering angle (degrees) by speed (m/s)
    glm::vec2 steerControls{3.0f, 3.0f};      // Keyboard steering: x sensitivity, y gravity (per second)
    engine::AnimationCurve leanCurve;         // Lean angle (degrees) by lean input
    float axisAngle = 0.0f;                   // Tilt of handlebar and visual front wheel per unit steer (degrees)
    glm::vec3 centerOfMassOffset{0.0f};       // Body centre of mass when no stunt shifts it (m, body axes)
    // -- Run-time state --
    bool isReversing = false;                 // The body moves backwards
    bool isAirborne = false;                  // The body is clear of the ground
    // -- Settings: tuning and wiring the scene sets --
    bool stuntMode = false;                   // With freestyle: leave the orientation to physics
    // -- Run-time state --
    engine::Ref<engine::Rigidbody> rb;        // Body
    engine::Ref<engine::Rigidbody> fWheelRb;  // Front wheel
    engine::Ref<engine::Rigidbody> secondaryFWheelRb;  // Second front wheel
    engine::Ref<engine::Rigidbody> rWheelRb;  // Rear wheel
    float xQuat = 0.0f;                       // Sine of the body's heading
    float zQuat = 0.0f;                       // Cosine of the body's heading
    float turnLeanAmount = 0.0f;              // Lean applied to the body's roll (degrees)
    engine::RaycastHit hit;                   // Shared result of the step's ray casts
    float customSteerAxis = 0.0f;             // Steering, -1 (left) .. 1
    float customLeanAxis = 0.0f;              // Lean into the turn, -1 .. 1
    float customAccelerationAxis = 0.0f;      // Smoothed throttle (+) or brake and reverse (-)
    float rawCustomAccelerationAxis = 0.0f;   // Unsmoothed throttle direction
    float pickUpSpeed = 0.0f;                 // min(0.2 × speed, 1)
    glm::quat initialHandlesRotation{1.0f, 0.0f, 0.0f, 0.0f};  // Handlebar local rotation at start
    engine::Ref<engine::ConfigurableJoint> fPhysicsWheelConfigJoint;
    engine::Ref<engine::ConfigurableJoint> secondaryFPhysicsWheelConfigJoint;
    engine::Ref<engine::ConfigurableJoint> rPhysicsWheelConfigJoint;
    // -- Settings: tuning and wiring the scene sets --
    bool groundConformity = false;            // Roll follows the current roll
    // -- Run-time state --
    float groundZ = 0.0f;                     // Last roll stored by GroundConformity (degrees)
    glm::vec3 lastVelocity{0.0f};             // Front wheel velocity of the previous step (m/s)
    glm::vec3 deceleration{0.0f};             // Change of the front wheel velocity (m/s²)
    // -- Settings: tuning and wiring the scene sets --
    AirTimeSettings airTimeSettings;
    // -- Run-time state --
    int currGear = 0;                         // Computed gear
    int prevGear = 0;                         // Computed gear of the previous step
    bool changeGear = false;                  // The gear computation may set the drive gear
    bool wheelieInput = false;                // Wheelie requested
    // -- Settings: tuning and wiring the scene sets --
    float wheelieSpeedLimit = 15.0f;          // Held-wheelie push stops at this speed (m/s)
    // -- Run-time state --
    bool stoppieInput = false;                // Stoppie requested
    // -- Settings: tuning and wiring the scene sets --
    float wheeliePower = 0.0f;                // Read by the rider pose
    bool isDoingStunt = false;                // Kept for scenes; not used
    float stuckThreshold = 2.0f;              // Time without progress before the stuck failure (s)
    float minSpeedThreshold = 0.2f;           // Below this speed the bike makes no progress (m/s)
    // -- Run-time state --
    bool isStuck = false;                     // Stuck failure raised and still stuck
    float stuckTimer = 0.0f;                  // Time spent stuck (s)
    engine::Ref<StuntsHandler> stuntsHandler; // Stunt step on the same body

    // Throttle heard by the engine sound.
    float currentThrottle() const { return currentThrottle_; }

    engine::Routine GearChange(float time);
    // On: stores the body's current roll and returns it; off: returns the stored roll.
    float GroundConformity(bool on);
    float GetPitchAngle() const;

    // The keyboard path; runs each frame on bikes without touch controls and not ridden by the AI.
    void ApplyCustomInput();
    // Eases `value` towards the raw value of the named axis and returns it.
    float CustomInput(std::string_view axisName, float& value, float sensitivity, float gravity, bool isRaw = false);

    int ExecutionOrder() const override { return RidingOrder::kMotoController; }
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SteerFrontWheel(engine::Rigidbody* wheel, engine::ConfigurableJoint* joint, glm::quat steered);
    void PlaceVisualWheel(engine::GameObject* visual, engine::GameObject* physics, float steerDeg, float heading);
    void DampWheel(engine::Rigidbody* wheel, glm::vec2 friction);
    void ApplyGameRules(float speed);
    // GroundConformity with the body's current roll already read.
    float KeepGroundRoll(bool on, float roll);

    // Whether touch controls sit on this bike, looked for again only after the engine reports a
    // change of make-up (a component added, destroyed, enabled or an object (de)activated).
    bool TouchControlled();

    float currentThrottle_ = 0.0f;
    // The speed readout's text, formatted again only when the km/h change.
    std::string speedText_;
    int speedTextKmh_ = 0;
    unsigned long long touchCheckedAt_ = ~0ull;
    bool touchControlled_ = false;
};

}  // namespace TarvelScripts
