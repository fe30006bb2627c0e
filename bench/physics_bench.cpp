// One fixed step of 50 moving bodies (boxes, spheres and two jointed chains on a ground box)
// through the physics platform, against Bullet stepping the same bodies directly. The platform
// benchmark reports its time as a multiple of Bullet's ("vs_bullet"), paired per repetition.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Median.h"

namespace {

using namespace engine;

// Seconds per step. It is passed to Bullet as both the elapsed time and the fixed step, and to the
// platform's FixedStep, so both sides advance equally.
constexpr float kStep = 0.02f;
constexpr int kBoxes = 20;
constexpr int kSpheres = 20;
constexpr int kChains = 2;
constexpr int kLinks = 5;
constexpr int kWarmUpSteps = 5;

// Five columns 1.5 apart, with rows 1.2 higher each time. Box 7 has column 2 and row 1, so it
// starts at (0, 2.2, 0). Unit boxes therefore begin with gaps between them and fall onto the
// ground.
glm::vec3 BoxPosition(int i) { return {static_cast<float>(i % 5) * 1.5f - 3.0f, 1.0f + static_cast<float>(i / 5) * 1.2f, 0.0f}; }
// The same grid moved 4 along z, so the spheres start clear of the boxes.
glm::vec3 SpherePosition(int i) { return {static_cast<float>(i % 5) * 1.5f - 3.0f, 1.0f + static_cast<float>(i / 5) * 1.2f, 4.0f}; }
// Each link starts 1 lower and 0.3 further along z than the one before, so the chains begin
// slanted and swing. Chain 1, link 2 is at (2, 6, -3.4).
glm::vec3 LinkPosition(int chain, int link) {
    return {static_cast<float>(chain) * 4.0f - 2.0f, 8.0f - static_cast<float>(link) * 1.0f, -4.0f + static_cast<float>(link) * 0.3f};
}

// Bullet alone, set up as the platform sets it up: compound shapes, the same solver settings.
struct BulletScene {
    // The world keeps pointers to the four members above it, so they are declared first: they are
    // built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btCollisionObject ground;
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape sphereShape{0.5f};
    btBoxShape linkShape{btVector3(0.15f, 0.45f, 0.15f)};
    // Bodies point at their compound without owning it. Declaring the compounds before the bodies
    // makes them outlive the bodies on destruction.
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;

    BulletScene() {
        world.setGravity({0, -9.81f, 0});
        // With the threshold at 0, overlaps beyond the slop are pushed apart by split impulses,
        // which correct position without adding to a body's velocity.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world.getSolverInfo().m_erp2 = 0.4f;
        world.getSolverInfo().m_linearSlop = 0.005f;
        ground.setCollisionShape(&groundShape);
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0.
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        world.addCollisionObject(&ground);
        for (int i = 0; i < kBoxes; ++i) Add(boxShape, BoxPosition(i), 1.0f);
        for (int i = 0; i < kSpheres; ++i) Add(sphereShape, SpherePosition(i), 1.0f);
        for (int c = 0; c < kChains; ++c) {
            btRigidBody* previous = nullptr;
            for (int l = 0; l < kLinks; ++l) {
                btRigidBody* link = Add(linkShape, LinkPosition(c, l), 0.5f);
                // The joint sits 0.5 above the link's centre, halfway to the link before it in
                // height.
                btTransform inLink(btQuaternion::getIdentity(), {0, 0.5f, 0});
                // The first link of a chain hangs from Bullet's shared fixed body. That body stays
                // at the origin, so a frame given relative to it is simply a world frame.
                btRigidBody& other = previous ? *previous : btTypedConstraint::getFixedBody();
                // The same world point seen from the other body, so the joint starts with no error
                // to correct. For link 1 of chain 0 the point is (-2, 7.5, -3.7) and link 0 is at
                // (-2, 8, -4), which gives (0, -0.5, 0.3).
                btTransform inOther = previous ? previous->getWorldTransform().inverse() * link->getWorldTransform() * inLink
                                               : link->getWorldTransform() * inLink;
                auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*link, other, inLink, inOther);
                // Equal limits lock the three linear axes.
                for (int a = 0; a < 3; ++a) joint->setLimit(a, 0, 0);
                // A lower limit above the upper one means a free axis in Bullet, so the links can
                // turn any way about the joint.
                for (int a = 3; a < 6; ++a) joint->setLimit(a, 1, -1);
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
                previous = link;
            }
        }
    }
    // The returned pointer stays valid as more bodies are added, because the vector holds owning
    // pointers and not the bodies themselves.
    btRigidBody* Add(btCollisionShape& shape, glm::vec3 p, float mass) {
        auto compound = std::make_unique<btCompoundShape>(true, 1);
        compound->addChildShape(btTransform::getIdentity(), &shape);
        btVector3 inertia;
        // Bullet takes a compound's inertia from its bounding box, so even the spheres get a box's
        // inertia here.
        compound->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, compound.get(), inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        // Settled bodies would otherwise fall asleep and make later steps cheaper than earlier
        // ones.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        compounds.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
    // Members are destroyed after this body runs, joints and bodies before the world. Everything
    // is taken out first so the world is not left with pointers to freed objects, and joints go
    // before the bodies they refer to.
    ~BulletScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
};

Rigidbody& AddBody(glm::vec3 p, float mass) {
    GameObject* o = GameObject::Create("body");
    o->transform().SetPosition(p);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return *body;
}

// Must build the same bodies as BulletScene. Box and sphere colliders keep their default size,
// which has to equal the 0.5 half extents and radius used there.
void BuildPlatformScene() {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // Sizes here are full lengths where Bullet takes half extents: 100 by 1 by 100 matches 50,
    // 0.5, 50.
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    for (int i = 0; i < kBoxes; ++i) AddBody(BoxPosition(i), 1.0f).gameObject().AddComponent<BoxCollider>();
    for (int i = 0; i < kSpheres; ++i) AddBody(SpherePosition(i), 1.0f).gameObject().AddComponent<SphereCollider>();
    for (int c = 0; c < kChains; ++c) {
        Rigidbody* previous = nullptr;
        for (int l = 0; l < kLinks; ++l) {
            Rigidbody& link = AddBody(LinkPosition(c, l), 0.5f);
            link.gameObject().AddComponent<BoxCollider>()->SetSize({0.3f, 0.9f, 0.3f});
            auto* joint = link.gameObject().AddComponent<ConfigurableJoint>();
            joint->SetAnchor({0, 0.5f, 0});
            // Null for the first link, the counterpart of the fixed body on Bullet's side.
            joint->SetConnectedBody(previous);
            joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
            previous = &link;
        }
    }
}

// Paired: each repetition steps Bullet alone and then the platform the same number of steps,
// and the ratio is taken within the repetition; the counters are medians over repetitions.
void BM_PlatformVsBullet(benchmark::State& state) {
    constexpr int kSteps = 50;
    constexpr int kRepetitions = 15;
    BulletScene scene;
    Engine engine;
    PhysicsModule& physics = EnsurePhysics(engine);
    BuildPlatformScene();
    for (int i = 0; i < kWarmUpSteps; ++i) {
        // With zero substeps Bullet makes exactly one step of the given length and keeps no
        // leftover time, so one call equals one FixedStep.
        scene.world.stepSimulation(kStep, 0, kStep);
        physics.FixedStep(kStep);
    }
    std::vector<double> bullet, platform, ratio;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kSteps; ++i) scene.world.stepSimulation(kStep, 0, kStep);
            const std::chrono::duration<double, std::micro> b = std::chrono::steady_clock::now() - start;
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kSteps; ++i) physics.FixedStep(kStep);
            const std::chrono::duration<double, std::micro> p = std::chrono::steady_clock::now() - start;
            bullet.push_back(b.count() / kSteps);
            platform.push_back(p.count() / kSteps);
            // Both sides ran kSteps steps, so the totals can be divided directly: 600 against 400
            // microseconds gives 1.5.
            ratio.push_back(p.count() / b.count());
        }
        // The samples are microseconds per step, and the library expects seconds.
        state.SetIterationTime(benchsupport::Median(platform) * 1e-6);
    }
    state.counters["bodies"] = kBoxes + kSpheres + kChains * kLinks;
    state.counters["bullet_us"] = benchsupport::Median(bullet);
    state.counters["platform_us"] = benchsupport::Median(platform);
    state.counters["vs_bullet"] = benchsupport::Median(ratio);
}

}  // namespace

// One iteration is enough because the repetitions are looped inside it. Manual time makes the
// reported figure the platform's median step, without Bullet's share.
BENCHMARK(BM_PlatformVsBullet)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
