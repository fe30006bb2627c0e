// Cost of one fixed step of the test-ride scene with 1 and 8 ridden bikes, against Bullet
// stepping the same bodies with nothing around it; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/ui/UiModule.h"
#include "riding/MotoController.h"
#include "scenes/TestRideScene.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikeTuning.h"

namespace {

constexpr float kStep = 0.02f;

// Every bike rides circles at full throttle, as the AI bridge would write it.
void Ride(const std::vector<TarvelScripts::MotoController*>& bikes) {
    for (auto* bike : bikes) {
        bike->rawCustomAccelerationAxis = 1.0f;
        bike->customAccelerationAxis = 1.0f;
        bike->customSteerAxis = 0.4f;
        bike->customLeanAxis = 0.4f;
    }
}

void BM_TestRideStep(benchmark::State& state) {
    engine::Engine engine;
    engine::EnsurePhysics(engine);
    engine.AddModule<engine::InputModule>();
    engine.AddModule<engine::UiModule>();
    engine.AddModule<engine::CameraModule>();
    scenes::TestRideOptions options;
    options.bikes = static_cast<int>(state.range(0));
    options.visuals = false;
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(6, "TestRide", [options](engine::Scene& s) { scenes::BuildTestRideWith(s, options); });
    engine::SceneManager::LoadScene("TestRide");
    engine.Tick(kStep);
    std::vector<TarvelScripts::MotoController*> bikes;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (auto* bike = go->GetComponent<TarvelScripts::MotoController>()) {
            bike->IsAI = true;  // input comes from here, not the keyboard or the HUD
            bikes.push_back(bike);
        }
    }
    for (int i = 0; i < 100; ++i) {
        Ride(bikes);
        engine.Tick(kStep);
    }
    for (auto _ : state) {
        Ride(bikes);
        engine.Tick(kStep);  // one frame of one fixed step
    }
    state.counters["bikes"] = static_cast<double>(bikes.size());
}

// The same bodies in a bare Bullet world: ground, ramp and wall, and per bike a box body
// with a fork and a swing arm on sprung six-axis joints, and two sphere wheels on joints that
// leave only their spin free.
class BareWorld {
public:
    explicit BareWorld(int bikes) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity({0.0f, -9.81f, 0.0f});
        AddStatic(btVector3(600.0f, 1.0f, 600.0f), btVector3(0.0f, -1.0f, 0.0f));
        AddStatic(btVector3(3.0f, 0.3f, 6.0f), btVector3(60.0f, 1.2f, 66.0f));
        AddStatic(btVector3(6.0f, 1.5f, 0.5f), btVector3(-60.0f, 1.5f, 60.0f));
        for (int i = 0; i < bikes; ++i) AddBike(btVector3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
    }
    ~BareWorld() {
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }
    void Step() { world_->stepSimulation(kStep, 0); }

private:
    btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        if (mass > 0.0f && inertia.isZero()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // shapeless part
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = body.get();
        world_->addRigidBody(raw);
        bodies_.push_back(std::move(body));
        return raw;
    }
    void AddStatic(const btVector3& half, const btVector3& at) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        Body(shapes_.back().get(), 0.0f, at);
    }
    // Joins `owner` to `other` at `owner`'s origin; every axis locked but the one left free (if any).
    void Join(btRigidBody& owner, btRigidBody& other, const btVector3& ownerInOther,
                                         int freeAxis) {
        btTransform inOwner = btTransform::getIdentity();
        btTransform inOther = btTransform::getIdentity();
        inOther.setOrigin(ownerInOther);
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(owner, other, inOwner, inOther);
        for (int axis = 0; axis < 6; ++axis) joint->setLimit(axis, 0.0f, 0.0f);
        if (freeAxis >= 0) joint->setLimit(freeAxis, 1.0f, -1.0f);  // lower above upper: free
        world_->addConstraint(joint.get(), true);
        constraints_.push_back(std::move(joint));
    }
    void AddBike(const btVector3& at) {
        using namespace scenes::bike;
        shapes_.push_back(std::make_unique<btBoxShape>(
            btVector3(kBodyBoxSize.x * 0.5f, kBodyBoxSize.y * 0.5f, kBodyBoxSize.z * 0.5f)));
        btRigidBody* body = Body(shapes_.back().get(), kBodyMass, at + btVector3(0.0f, kBodyBoxCenter.y, 0.0f));
        const btVector3 boxCentre(0.0f, kBodyBoxCenter.y, 0.0f);
        const auto bodyPoint = [&](glm::vec3 p) { return btVector3(p.x, p.y, p.z) - boxCentre; };
        // Fork and swing arm as in the prefab, bodies without shapes between body and wheels. Their
        // springs are stiff for these masses, which the platform solves as softened locks: a
        // locked axis costs the solver the same row.
        shapes_.push_back(std::make_unique<btEmptyShape>());
        btCollisionShape* none = shapes_.back().get();
        btRigidBody* fork = Body(none, kForkMass, at + btVector3(0.0f, kWheelRadius, kHalfWheelbase));
        Join(*fork, *body, bodyPoint(kFrontAxle), -1);
        btRigidBody* arm = Body(none, kSwingArmMass, at + btVector3(kSwingArmPivot.x, kSwingArmPivot.y, kSwingArmPivot.z));
        Join(*arm, *body, bodyPoint(kSwingArmPivot), -1);

        shapes_.push_back(std::make_unique<btSphereShape>(kWheelRadius));
        btCollisionShape* sphere = shapes_.back().get();
        btRigidBody* front = Body(sphere, kWheelMass, at + btVector3(0.0f, kWheelRadius, kHalfWheelbase));
        Join(*front, *fork, btVector3(0.0f, 0.0f, 0.0f), 3);
        btRigidBody* rear = Body(sphere, kWheelMass, at + btVector3(0.0f, kWheelRadius, -kHalfWheelbase));
        const glm::vec3 axleOnArm = kRearAxle - kSwingArmPivot;
        Join(*rear, *arm, btVector3(axleOnArm.x, axleOnArm.y, axleOnArm.z), 3);
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 10.0f));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
};

void BM_BulletAloneStep(benchmark::State& state) {
    BareWorld world(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) world.Step();
    for (auto _ : state) world.Step();
    state.counters["bikes"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_TestRideStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletAloneStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then engine-over-Bullet ratios per bike count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }
    void PrintRatios() const {
        for (const char* bikes : {"1", "8"}) {
            const auto game = times_.find(std::string("BM_TestRideStep/") + bikes);
            const auto bare = times_.find(std::string("BM_BulletAloneStep/") + bikes);
            if (game == times_.end() || bare == times_.end() || bare->second <= 0.0) continue;
            std::printf("bikes %s: test-ride step / Bullet step = %.2f\n", bikes, game->second / bare->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
