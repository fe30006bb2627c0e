#include "riding/MotoController.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "riding/AxisSmoothing.h"
#include "riding/BodyOrientation.h"
#include "riding/DriveRules.h"
#include "riding/GearRules.h"
#include "riding/PitchFolding.h"
#include "riding/MobileController.h"
#include "riding/RideHud.h"
#include "riding/RideRun.h"
#include "riding/SpeedReadout.h"
#include "riding/StuckRule.h"
#include "riding/StuntRules.h"
#include "riding/StuntsHandler.h"
#include "riding/WheelGroundRules.h"

namespace TarvelScripts {

namespace {

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

engine::Rigidbody* BodyOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Rigidbody>() : nullptr;
}

// Bit for bit, so a signed zero or a NaN still counts as a change.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The materials are read at every contact: write them only when the grip changed, so their
// lines are not dirtied every step for nothing.
void SetFriction(engine::PhysicMaterial& material, glm::vec2 friction) {
    if (!SameBits(material.staticFriction, friction.x)) material.staticFriction = friction.x;
    if (!SameBits(material.dynamicFriction, friction.y)) material.dynamicFriction = friction.y;
}

engine::ConfigurableJoint* JointOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ConfigurableJoint>() : nullptr;
}

}  // namespace

void MotoController::Awake() {
    const float heading = transform().eulerAngles().y;
    transform().SetRotation(engine::Euler(0.0f, heading, 0.0f));
    rb = GetComponent<engine::Rigidbody>();
    stuntsHandler = GetComponent<StuntsHandler>();
}

void MotoController::Start() {
    if (engineSettings.numOfGears < 1) {
        engine::Debug::LogWarning(fmt::format("{}: numOfGears is {}; the bike rides with one gear",
                                              gameObject().name, engineSettings.numOfGears));
    }
    fWheelRb = BodyOf(motoGeometry.fPhysicsWheel);
    rWheelRb = BodyOf(motoGeometry.rPhysicsWheel);
    fPhysicsWheelConfigJoint = JointOf(motoGeometry.fPhysicsWheel);
    rPhysicsWheelConfigJoint = JointOf(motoGeometry.rPhysicsWheel);
    if (motoGeometry.HasSecondaryPair()) {
        secondaryFWheelRb = BodyOf(motoGeometry.secondaryFPhysicsWheel);
        secondaryFPhysicsWheelConfigJoint = JointOf(motoGeometry.secondaryFPhysicsWheel);
    }
    for (const auto& body : {rb, fWheelRb, secondaryFWheelRb, rWheelRb}) {
        if (body) body->SetMaxAngularVelocity(kUnlimited);
    }
    if (motoGeometry.handles) initialHandlesRotation = motoGeometry.handles->transform().localRotation();
}

engine::Routine MotoController::GearChange(float time) {
    changeGear = false;
    engineSettings.currentGear = 0;
    co_await engine::WaitForSeconds(time);
    changeGear = true;
}

float MotoController::GroundConformity(bool on) { return KeepGroundRoll(on, transform().eulerAngles().z); }

float MotoController::KeepGroundRoll(bool on, float roll) {
    if (on) groundZ = roll;
    return groundZ;
}

float MotoController::GetPitchAngle() const { return FoldPitch(engine::EulerPitch(transform().localRotation())); }

void MotoController::SteerFrontWheel(engine::Rigidbody* wheel, engine::ConfigurableJoint* joint, glm::quat steered) {
    if (!wheel) return;
    wheel->SetRotation(steered);
    if (joint) joint->SetAxis({1.0f, 0.0f, 0.0f});
}

void MotoController::PlaceVisualWheel(engine::GameObject* visual, engine::GameObject* physics, float steerDeg,
                                      float heading) {
    if (!visual || !physics) return;
    engine::Transform& t = visual->transform();
    const glm::vec3 position = physics->transform().position();
    xQuat = std::sin(heading * engine::Mathf::Deg2Rad);
    zQuat = std::cos(heading * engine::Mathf::Deg2Rad);
    const float tilt = customSteerAxis * -axisAngle;
    // One write for both: the pose is the same as placing and then turning it.
    t.SetPositionAndRotation(position, engine::Euler(xQuat * tilt, steerDeg, zQuat * tilt));
    if (t.childCount() > 0 && motoGeometry.rPhysicsWheel) {
        t.GetChild(0)->SetLocalRotation(motoGeometry.rPhysicsWheel->transform().rotation());
    }
}

void MotoController::DampWheel(engine::Rigidbody* wheel, glm::vec2 friction) {
    if (!wheel) return;
    const engine::Transform& t = wheel->transform();
    // Only a hit within the damping reach counts, so the ray need not look farther.
    const bool grounded = engine::Physics::Raycast(t.position(), kDown, hit, kSideDampingReach);
    const glm::vec3 local = t.InverseTransformDirection(wheel->velocity());
    const glm::vec3 damped = DampSideways(local, friction, grounded, hit.distance);
    if (damped != local) wheel->SetVelocity(t.TransformDirection(damped));
}

void MotoController::FixedUpdate() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform& self = transform();
    const glm::vec3 velocity = body->velocity();
    const float speed = glm::length(velocity);
    // Read back once: the step's angles come from this rotation until the held one replaces it.
    const glm::quat bodyRotation = self.rotation();
    // The roll is read back only to keep it as the ground roll; without that, one angle fewer.
    const bool keepRoll = groundConformity;
    auto anglesOf = [keepRoll](glm::quat q) { return keepRoll ? engine::EulerAngles(q) : engine::EulerPitchYaw(q); };
    const glm::vec3 bodyEuler = anglesOf(bodyRotation);
    const float steerDeg = customSteerAxis * steerAngle.Evaluate(speed);

    // 1-2. Front wheels follow the steering.
    engine::Rigidbody* secondaryFront = motoGeometry.HasSecondaryPair() ? secondaryFWheelRb.get() : nullptr;
    if (fWheelRb || secondaryFront) {
        const glm::quat steered = engine::Euler(bodyEuler.x, bodyEuler.y + steerDeg, 0.0f);
        SteerFrontWheel(fWheelRb.get(), fPhysicsWheelConfigJoint.get(), steered);
        SteerFrontWheel(secondaryFront, secondaryFPhysicsWheelConfigJoint.get(), steered);
    }

    // 3-4. Automatic gear; each change cuts the drive for 0.15 s.
    if (currGear != prevGear) StartCoroutine(GearChange(0.15f));
    prevGear = currGear;
    const GearReading gear = ComputeGear(speed, engineSettings.numOfGears);
    currGear = gear.gear;
    if (changeGear) engineSettings.currentGear = currGear;
    engineSettings.gearRatio = gear.ratio;

    // 5-9. Drive, held-wheelie drive, push, reverse and brake.
    DriveInput in;
    in.rawAcceleration = rawCustomAccelerationAxis;
    in.acceleration = customAccelerationAxis;
    in.wheelie = wheelieInput;
    in.speed = speed;
    in.forwardSpeed = self.InverseTransformDirection(velocity).z;
    in.airborne = isAirborne;
    const DriveOutput drive = ComputeDrive(in, engineSettings, wheelieSpeedLimit);
    currentThrottle_ = drive.currentThrottle;
    isReversing = drive.isReversing;
    if (drive.rearTorque != 0.0f && rWheelRb) rWheelRb->AddTorque(self.right() * drive.rearTorque, engine::ForceMode::Force);
    if (drive.bodyForce != 0.0f) body->AddForce(self.forward() * drive.bodyForce, engine::ForceMode::Force);

    // 10-13. Rider pose input, handlebar and visual wheels.
    pickUpSpeed = std::min(0.2f * speed, 1.0f);
    if (motoGeometry.handles) {
        motoGeometry.handles->transform().SetLocalRotation(
            engine::Euler(0.0f, steerDeg, axisAngle * -customSteerAxis) * initialHandlesRotation);
    }
    PlaceVisualWheel(motoGeometry.fVisualWheel.get(), motoGeometry.fPhysicsWheel.get(), steerDeg, bodyEuler.y);
    if (motoGeometry.HasSecondaryPair()) {
        PlaceVisualWheel(motoGeometry.secondaryFVisualWheel.get(), motoGeometry.secondaryFPhysicsWheel.get(), steerDeg,
                         bodyEuler.y);
    }

    // 14-15. Lean and grip.
    turnLeanAmount = std::min(0.1f * speed, 1.0f) * -leanCurve.Evaluate(customLeanAxis);
    WheelFrictionSettings& grip = wheelFrictionSettings;
    if (grip.fPhysicMaterial) SetFriction(*grip.fPhysicMaterial, grip.fFriction);
    if (grip.rPhysicMaterial) SetFriction(*grip.rPhysicMaterial, grip.rFriction);

    // 16-18. Side damping of wheels near the ground.
    DampWheel(fWheelRb.get(), grip.fFriction);
    DampWheel(rWheelRb.get(), grip.rFriction);
    if (motoGeometry.HasSecondaryPair()) DampWheel(secondaryFWheelRb.get(), grip.fFriction);

    // 19. Airborne: a ray from 1 m above the body; over a void the last state stands.
    const bool groundBelow = engine::Physics::Raycast(self.position() + glm::vec3(0.0f, kAirborneRayLift, 0.0f), kDown, hit);
    isAirborne = AirborneAfterRay(isAirborne, groundBelow, hit.distance);

    // 20. Body orientation.
    BodyOrientationInput pose;
    pose.current = self.rotation();
    // Nothing above turns the body itself unless it is wired as one of its own wheels.
    const glm::vec3 currentEuler =
        std::memcmp(&pose.current, &bodyRotation, sizeof bodyRotation) == 0 ? bodyEuler : anglesOf(pose.current);
    pose.roll = turnLeanAmount + KeepGroundRoll(keepRoll, currentEuler.z);
    pose.freestyle = airTimeSettings.freestyle;
    pose.stuntMode = stuntMode;
    pose.airborne = isAirborne;
    pose.dt = dt;
    pose.groundSnapSensitivity = airTimeSettings.groundSnapSensitivity;
    if (auto held = HeldBodyRotation(pose, currentEuler)) {
        body->SetRotation(*held);
        // A roll set outright also stops the body rolling; a roll rate left in the body would
        // turn it away from the held roll within every step and shake the wheels.
        if (!airTimeSettings.freestyle) {
            const glm::vec3 forward = *held * glm::vec3(0.0f, 0.0f, 1.0f);
            const glm::vec3 w = body->angularVelocity();
            body->SetAngularVelocity(w - forward * glm::dot(w, forward));
        }
    }

    // 21. Front wheel deceleration for the rider pose.
    if (engine::Rigidbody* front = fWheelRb.get()) {
        const glm::vec3 v = front->velocity();
        deceleration = (v - lastVelocity) / dt;
        lastVelocity = v;
    }

    // 22. The AI's bikes stop here.
    if (IsAI) return;
    ApplyGameRules(speed);
}

void MotoController::ApplyGameRules(float speed) {
    // 23. Stuck: throttle or brake held without moving.
    // The run is looked up only when a rule has something to tell it.
    const float nowSpeed = glm::length(rb->velocity());
    if (StepStuckRule(stuckTimer, isStuck, rawCustomAccelerationAxis, nowSpeed, engine::Time::fixedDeltaTime(),
                      stuckThreshold, minSpeedThreshold)) {
        engine::Debug::Log("\U0001F6A8 Bike is stuck!");
        if (RideRun* run = RideRun::Get()) run->FailRun(FailScenario::Stuck);
    }

    // 24-25. Get-off button and speed readout, when the scene has a HUD.
    const int kmh = SpeedReadoutKmh(speed);
    if (RideHud* hud = RideHud::Get()) {
        // The stunt state matters only at a standstill: only then is it read.
        hud->OfferGetOff(speed < 1.0f && !(stuntsHandler && stuntsHandler->isInStuntMode));
        if (kmh != speedTextKmh_ || speedText_.empty()) {
            speedText_ = fmt::format_int(kmh).str();
            speedTextKmh_ = kmh;
        }
        hud->ShowSpeedText(speedText_);
    }

    // 26. Speeding in the city starts a chase (the chase ignores repeats).
    if (!IsOverspeed(kmh)) return;
    if (RideRun* run = RideRun::Get()) run->ReportViolation(gameObject(), "Overspeeding");
}

void MotoController::Update() { ApplyCustomInput(); }

void MotoController::ApplyCustomInput() {
    // Touch bikes take their input from the on-screen controls; AI bikes from the bridge.
    if (IsAI || TouchControlled()) return;
    CustomInput("Horizontal", customSteerAxis, steerControls.x, steerControls.y);
    CustomInput("Vertical", customAccelerationAxis, 1.0f, 1.0f);
    CustomInput("Horizontal", customLeanAxis, steerControls.x, steerControls.y);
    rawCustomAccelerationAxis = engine::Input::GetAxisRaw("Vertical");
    wheelieInput = engine::Input::GetKey(engine::KeyCode::LeftShift);
    stoppieInput = engine::Input::GetKey(engine::KeyCode::Z);
}

bool MotoController::TouchControlled() {
    const unsigned long long version = engine::Engine::Instance().structureVersion();
    if (version != touchCheckedAt_) {
        touchControlled_ = GetComponent<MobileController>() != nullptr;
        touchCheckedAt_ = version;
    }
    return touchControlled_;
}

float MotoController::CustomInput(std::string_view axisName, float& value, float sensitivity, float gravity,
                                  bool isRaw) {
    const float raw = engine::Input::GetAxisRaw(axisName);
    value = isRaw ? raw : SmoothAxis(value, raw, sensitivity, gravity, engine::Time::unscaledDeltaTime());
    return value;
}

}  // namespace TarvelScripts
