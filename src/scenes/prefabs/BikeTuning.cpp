#include "scenes/prefabs/BikeTuning.h"

#include <utility>

#include "riding/MotoController.h"
#include "riding/StuntsHandler.h"
#include "scenes/prefabs/RiderRig.h"

namespace scenes::bike {

namespace {

engine::AnimationCurve Points(std::initializer_list<std::pair<float, float>> points) {
    const std::vector<std::pair<float, float>> v(points);
    return engine::AnimationCurve::FromPoints(v, engine::CurveTangents::Linear);
}

}  // namespace

void ApplyBikeTuning(TarvelScripts::MotoController& moto) {
    TarvelScripts::EngineSettings& e = moto.engineSettings;
    e.numOfGears = 5;
    e.torque = 60.0f;
    e.topSpeed = 30.0f;
    e.reversingSpeed = 3.0f;
    // Push by gear ratio on 0..1 (strong at the start of each gear); brake by input on -1..0.
    e.accelerationCurve = Points({{-1.0f, 900.0f}, {0.0f, 650.0f}, {1.0f, 420.0f}});
    // Full lock at a standstill, a few degrees at speed: from 15 m/s a full steer held for a
    // second turns under 40 degrees, while a street corner at 10 m/s still takes under 2 s.
    moto.steerAngle = Points({{0.0f, 30.0f}, {10.0f, 14.0f}, {15.0f, 7.0f}, {20.0f, 5.0f}, {30.0f, 3.0f}});
    moto.steerControls = {2.5f, 3.0f};
    moto.leanCurve = Points({{-1.0f, -32.0f}, {1.0f, 32.0f}});
    moto.axisAngle = 12.0f;
    moto.centerOfMassOffset = kCenterOfMass;
    moto.stuntMode = false;
    moto.airTimeSettings.freestyle = false;
    moto.airTimeSettings.groundSnapSensitivity = 2.0f;
    moto.wheelFrictionSettings.fFriction = {1.2f, 1.0f};
    moto.wheelFrictionSettings.rFriction = {1.2f, 1.0f};
    moto.wheelieSpeedLimit = 15.0f;
    moto.wheeliePower = 150.0f;
}

void ApplyStuntTuning(TarvelScripts::StuntsHandler& stunts) {
    // The lift works against the body pivoting on the rear tyre, so it must be several times
    // the default to raise the front; stopping it at 30 degrees keeps the swing short of the
    // balance point, and the body's angular drag settles the wheelie there.
    stunts.wheelieLiftTorque = 3200.0f;
    stunts.wheelieDropTorque = 300.0f;
    stunts.maxWheelieAngle = 30.0f;
    stunts.maxCOMOffsetZ = -0.15f;
    // This bike's wheelie tops out near 32 degrees, short of the usual 45 the tutorial waits
    // for; its lesson takes a wheelie well up instead.
    stunts.tutorialWheelieAngle = 25.0f;
    // The same for the stoppie on the front tyre, kept low: with the rear tyre more than
    // half a metre up it loses its side damping, and at speed the tail then swings round the
    // front tyre. A gentle brake lets the stoppie run for a while; the default would take
    // 20 m/s off in one step.
    stunts.stoppieLiftTorque = 2900.0f;
    stunts.stoppieDropTorque = 300.0f;
    stunts.maxStoppieAngle = 6.0f;
    stunts.maxCOMOffsetForward = 0.15f;
    stunts.stoppieMinSpeed = 8.0f;
    stunts.stoppieBrakeForce = 3.0f;
    // The poses the HUD's stunt buttons start, in button order. Without a rider they carry no
    // constraints: a pose starts, counts and ends unseen.
    stunts.stuntOptions = {{"No Hands", {}}, {"Superman", {}}, {"Heel Clicker", {}}};
}

void ApplyStuntPoses(TarvelScripts::StuntsHandler& stunts, const RiderLimbs& l) {
    using TarvelScripts::LimbPart;
    using TarvelScripts::StuntPartMapping;
    auto pair = [](LimbPart part, engine::TwoBoneIKConstraint* riding, engine::TwoBoneIKConstraint* stunt) {
        return StuntPartMapping{part, riding, stunt};
    };
    stunts.stuntOptions = {
        {"No Hands", {pair(LimbPart::LeftArm, l.leftHand, l.noHandsLeft), pair(LimbPart::RightArm, l.rightHand, l.noHandsRight)}},
        {"Superman", {pair(LimbPart::LeftLeg, l.leftFoot, l.supermanLeft), pair(LimbPart::RightLeg, l.rightFoot, l.supermanRight)}},
        {"Heel Clicker",
         {pair(LimbPart::LeftLeg, l.leftFoot, l.heelClickLeft), pair(LimbPart::RightLeg, l.rightFoot, l.heelClickRight)}},
    };
}

engine::AnimationCurve EngineRpmCurve() { return engine::AnimationCurve::Linear(0.0f, 0.0f, 1.5f, 0.3f); }

}  // namespace scenes::bike
