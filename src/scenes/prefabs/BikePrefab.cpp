/*
 * Assembles a rideable bike on an empty root object: physics first, then the controllers that
 * point at it, then rider, sound, touch input and meshes. The chassis is a chain of jointed
 * bodies, root to fork to front wheel and root to swing arm to rear wheel, while in the object
 * tree these parts all hang directly under the root. The components share raw pointers to one
 * another, so each part has to exist before the step that hands it on. Options decide which of the
 * later layers are added; the physics is the same with or without meshes.
 */
#include "scenes/prefabs/BikePrefab.h"

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "riding/MobileController.h"
#include "riding/MotoController.h"
#include "riding/MotoSound.h"
#include "riding/ImpactRelay.h"
#include "riding/MotoStatus.h"
#include "riding/MotoSuspensionManager.h"
#include "riding/StuntsHandler.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikeTuning.h"
#include "scenes/prefabs/BikeVisuals.h"
#include "scenes/prefabs/RideHud.h"
#include "scenes/prefabs/RiderRagdoll.h"
#include "scenes/prefabs/RiderRig.h"

namespace scenes {

namespace {

// Bike parts are invisible to ray casts, so the wheel and body rays see only the world.
constexpr int kIgnoreRaycast = 2;

// The position is in the parent's axes. The layer is set on each part because the root's layer
// does not pass down to its children.
engine::GameObject* Child(engine::GameObject& parent, std::string name, glm::vec3 position) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), &parent.transform());
    go->transform().SetLocalPosition(position);
    go->layer = kIgnoreRaycast;
    return go;
}

// A body of its own joined to `parent` with every axis locked; the suspension frees the one
// it springs.
engine::GameObject* JoinedBody(engine::GameObject& owner, engine::Rigidbody* parent, std::string name,
                               glm::vec3 position, float mass) {
    engine::GameObject* go = Child(owner, std::move(name), position);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    auto* joint = go->AddComponent<engine::ConfigurableJoint>();
    joint->SetConnectedBody(parent);
    // The joint's X axis is the bike's sideways axis, so turning about X means wheel spin or
    // fore-and-aft swing, not lean or steer.
    joint->SetAxis({1.0f, 0.0f, 0.0f});
    joint->SetLinearMotions(engine::ConfigurableJointMotion::Locked);
    joint->SetAngularMotions(engine::ConfigurableJointMotion::Locked);
    return go;
}

// A wheel spinning about its axle on the fork or the swing arm.
engine::GameObject* PhysicsWheel(engine::GameObject& body, engine::Rigidbody* carrier, std::string name,
                                 glm::vec3 axle, std::shared_ptr<engine::PhysicMaterial> material) {
    // The wheel is a child of the body but is jointed to the carrier: its axle is given in the
    // body's axes, while its loads go through the fork or swing arm.
    engine::GameObject* wheel = JoinedBody(body, carrier, std::move(name), axle, bike::kWheelMass);
    wheel->GetComponent<engine::Rigidbody>()->SetAngularDrag(bike::kWheelAngularDrag);
    auto* collider = wheel->AddComponent<engine::SphereCollider>();
    collider->SetRadius(bike::kWheelRadius);
    collider->SetMaterial(std::move(material));
    // Frees the spin alone. The other axes keep the lock from JoinedBody, which holds the wheel on
    // its carrier.
    wheel->GetComponent<engine::ConfigurableJoint>()->angularXMotion = engine::ConfigurableJointMotion::Free;
    return wheel;
}

// Fork and swing arm between the body and the wheels, sprung by the suspension manager, with
// the empty objects that carry the fork tubes and the rear spring.
struct Suspension {
    engine::GameObject* fork = nullptr;
    engine::GameObject* swingArm = nullptr;
    engine::GameObject* forkTubes = nullptr;
    engine::GameObject* spring = nullptr;
};

// The root must already have its Rigidbody, since both joints connect to it.
Suspension AddSuspension(engine::GameObject& root) {
    using TarvelScripts::MotoSuspensionManager;
    auto* rb = root.GetComponent<engine::Rigidbody>();
    Suspension parts;
    parts.fork = JoinedBody(root, rb, "FrontSuspension", bike::kFrontAxle, bike::kForkMass);
    // Placed at the pivot and not at the rear axle, so turning the arm swings the wheel on a
    // lever. From pivot (0.45 up, 0.2 back) to axle (0.34 up, 0.72 back) that is 0.52 m back and
    // 0.11 m down, about 0.53 m.
    parts.swingArm = JoinedBody(root, rb, "RearSuspension", bike::kSwingArmPivot, bike::kSwingArmMass);
    parts.forkTubes = Child(*parts.fork, "ForkTubes", glm::vec3(0.0f));
    parts.spring = Child(root, "RearSpring", bike::kRearSpringTop);
    // Above 1 so the squeeze of a full 20 degrees (1) leaves a spring.
    parts.spring->transform().SetLocalScale({1.0f, 1.5f, 1.0f});

    auto* manager = root.AddComponent<MotoSuspensionManager>();
    manager->fSuspension = parts.fork;
    manager->rSuspension = parts.swingArm;
    manager->frontSpring = bike::kFrontSpring;
    manager->frontDamper = bike::kFrontDamper;
    manager->rearSpring = bike::kRearSpring;
    manager->rearDamper = bike::kRearDamper;
    manager->frontSuspensionMesh = parts.forkTubes;
    manager->spring = parts.spring;
    return parts;
}

// Runs once for each bike instantiated. The order matters: the suspension needs the root's body,
// the wheels need the suspension, and the controllers need the wheels.
void BuildBike(engine::GameObject& root, const BikePrefabOptions& options) {
    using namespace TarvelScripts;
    root.layer = kIgnoreRaycast;
    // The ad boards know the player's bike by it; AI riders pass them unseen.
    if (!options.isAI) root.tag = "Player";
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(bike::kBodyMass);
    rb->SetDrag(bike::kBodyDrag);
    rb->SetAngularDrag(bike::kBodyAngularDrag);
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetCenter(bike::kBodyBoxCenter);
    box->SetSize(bike::kBodyBoxSize);
    rb->SetCenterOfMass(bike::kCenterOfMass);

    // Made inside the build, so no two bikes share a grip. Each tyre has its own, given to both
    // the wheel's collider and the controller's friction settings; pass the same object to both or
    // the controller would refer to a material the tyre does not use.
    auto frontGrip = std::make_shared<engine::PhysicMaterial>();
    frontGrip->name = "FrontTyre";
    auto rearGrip = std::make_shared<engine::PhysicMaterial>();
    rearGrip->name = "RearTyre";

    const Suspension suspension = AddSuspension(root);
    engine::GameObject* front = PhysicsWheel(root, suspension.fork->GetComponent<engine::Rigidbody>(),
                                             "FrontPhysicsWheel", bike::kFrontAxle, frontGrip);
    engine::GameObject* rear = PhysicsWheel(root, suspension.swingArm->GetComponent<engine::Rigidbody>(),
                                            "RearPhysicsWheel", bike::kRearAxle, rearGrip);
    engine::GameObject* handles = Child(root, "Handles", bike::kSteeringHead);
    engine::GameObject* frontVisual = Child(root, "FrontVisualWheel", bike::kFrontAxle);
    // A second object inside the front wheel: the controller is given the outer one and the meshes
    // this one, so rolling can stay apart from the outer object's own motion.
    engine::GameObject* spin = Child(*frontVisual, "Spin", glm::vec3(0.0f));

    auto* moto = root.AddComponent<MotoController>();
    moto->IsAI = options.isAI;
    moto->motoGeometry.handles = handles;
    moto->motoGeometry.fVisualWheel = frontVisual;
    moto->motoGeometry.fPhysicsWheel = front;
    moto->motoGeometry.rPhysicsWheel = rear;
    moto->wheelFrictionSettings.fPhysicMaterial = frontGrip;
    moto->wheelFrictionSettings.rPhysicMaterial = rearGrip;
    bike::ApplyBikeTuning(*moto);

    auto* stunts = root.AddComponent<StuntsHandler>();
    bike::ApplyStuntTuning(*stunts);
    // The rider's view, off until the game switches to it.
    engine::GameObject* eyes = Child(root, "FirstPersonCamera", bike::kRiderEyes);
    auto* firstPerson = eyes->AddComponent<engine::VirtualCamera>();
    // The camera follows its own object with no offset and no damping, so the view stays at the
    // rider's eyes without lag.
    firstPerson->Follow = &eyes->transform();
    firstPerson->followOffset = glm::vec3(0.0f);
    firstPerson->bindingMode = engine::BindingMode::LockToTarget;
    firstPerson->damping = glm::vec3(0.0f);
    firstPerson->priority = 0;
    firstPerson->SetEnabled(false);
    stunts->FPCam = firstPerson;
    auto* status = root.AddComponent<MotoStatus>();
    // Headless bikes still throw a (mesh-less) ragdoll, so crashes play out the same.
    status->ragdollPrefab = RiderRagdollPrefab(moto, options.visuals);
    if (options.rider) {
        const RiderRigParts rider = BuildRider(root, options.visuals);
        // The poses refer to the limbs just built, so a bike without a rider keeps its stunt
        // tuning but gets no poses.
        bike::ApplyStuntPoses(*stunts, rider.limbs);
    }
    // The wheels are bodies of their own, apart from the root that holds the status and stunt
    // components, so each carries a relay pointing back to those two.
    for (engine::GameObject* wheel : {front, rear}) {
        auto* relay = wheel->AddComponent<ImpactRelay>();
        relay->status = status;
        relay->stunts = stunts;
    }

    auto* engineVoice = root.AddComponent<engine::AudioSource>();
    engineVoice->SetClip(engine::ClipLibrary::Get("engine"));
    engineVoice->SetLoop(true);
    engineVoice->SetSpatial(true);
    // The loop starts silent, so a newly spawned bike makes no burst of engine noise.
    engineVoice->SetVolume(0.0f);
    auto* sound = root.AddComponent<MotoSound>();
    sound->motoController = moto;
    sound->engineRPM = bike::EngineRpmCurve();

    // Only a bike given a HUD listens to touch; in the test ride that is the first one, and the
    // bikes beside it get none.
    if (options.hud) {
        auto* touch = root.AddComponent<MobileController>();
        touch->forward = options.hud->throttle;
        touch->backward = options.hud->brake;
        touch->wheelie = options.hud->wheelie;
        touch->stoppie = options.hud->stoppie;
        touch->joystick = options.hud->joystick;
    }
    // Last, as it needs the finished parts. The rear wheel's meshes get the physics wheel itself,
    // while the front ones get the separate spin object.
    if (options.visuals) {
        BikeVisualParts parts;
        parts.body = &root;
        parts.handles = handles;
        parts.frontWheelSpin = spin;
        parts.rearPhysicsWheel = rear;
        parts.forkTubes = suspension.forkTubes;
        parts.swingArm = suspension.swingArm;
        parts.rearSpring = suspension.spring;
        parts.paint = options.paint;
        AddBikeVisuals(parts);
    }
}

}  // namespace

engine::Prefab MakeBikePrefab(const BikePrefabOptions& options) {
    // Captures a copy of the options, so the prefab can outlive the caller's. The AI rider prefab
    // calls this build first and then adds its driver, which looks up the controller and body made
    // here.
    return {"Bike", [options](engine::GameObject& root) { BuildBike(root, options); }};
}

// The position is the ground point midway between the wheels. The heading turns about the vertical
// only: 0 faces +z and 90 faces +x.
engine::GameObject* SpawnBike(const BikePrefabOptions& options, glm::vec3 position, float headingDegrees) {
    return engine::Instantiate(MakeBikePrefab(options), position, engine::Euler(0.0f, headingDegrees, 0.0f));
}

}  // namespace scenes
