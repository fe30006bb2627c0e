// The fixed step's queries in each ridden scene against Bullet's own queries on the same world:
// the ridden bike's two wheel rays (0.5 m down) and its airborne ray (from 1 m above the body),
// and the ride camera's clearance sweep (a 0.25 m sphere from above the bike to behind it).
// Bullet's side is btCollisionWorld::rayTest with its GJK ray cast and convexSweepTest, with
// the same layer and trigger filter. Counters are nanoseconds per query and their ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "game/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Rotation.h"
#include "platform/physics/CameraClearance.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Queries.h"
#include "riding/MotoController.h"
#include "support/SceneHarness.h"

namespace {

using benchsupport::SceneHarness;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpSteps = 150;
// Each timing covers 2000 rounds. With three rays a round that is 6000 rays, enough to make the
// cost of reading the clock negligible.
constexpr int kRounds = 2000;
constexpr float kAirborneRay = 50.0f;

// Prefers the bike the game manager says is ridden, then falls back to the first bike in the
// active scene that is not AI driven. Null when there is neither, which the caller has to check.
TarvelScripts::MotoController* RiddenMoto() {
    if (GameManager::Instance && GameManager::Instance->RiddenBike()) {
        return GameManager::Instance->RiddenBike()->GetComponent<TarvelScripts::MotoController>();
    }
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (auto* m = go->GetComponent<TarvelScripts::MotoController>(); m && !m->IsAI) return m;
    }
    return nullptr;
}

// Keeps the closest hit among the objects the filter accepts. The filter is held by reference, so
// it must outlive the callback.
struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, const engine::detail::QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // Triangles hit from behind are ignored, and convex shapes are tested with the GJK cast
        // instead of Bullet's default one.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Replaces Bullet's group and mask test entirely, since the base version is not called.
    // Rejected objects are dropped before the costly shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const engine::detail::QueryFilter& filter;
};

// The sweep's counterpart of FilteredRay, with the same lifetime rule for the filter.
struct FilteredSweep : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweep(const btVector3& from, const btVector3& to, const engine::detail::QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    const engine::detail::QueryFilter& filter;
};

// Runs f once and divides the elapsed time by count, so f itself must perform exactly count
// queries.
template <class F>
double NanosPer(int count, F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

// Rides the scene for a while, freezes the bike's pose into a set of queries, then times the
// engine and Bullet on them in turn. Nothing steps the world after the warm-up, so both sides
// query the same state.
void BM_QueriesVsBullet(benchmark::State& state, const std::string& scene) {
    SceneHarness harness(scene);
    for (int i = 0; i < kWarmUpSteps; ++i) harness.RideStep();
    TarvelScripts::MotoController* moto = RiddenMoto();
    if (!harness.riding() || !moto || !moto->fWheelRb || !moto->rWheelRb) {
        state.SkipWithError("nobody rides");
        return;
    }
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    const glm::vec3 body = moto->transform().position();
    const std::vector<std::pair<glm::vec3, float>> rays = {
        {moto->fWheelRb->transform().position(), 0.5f},
        {moto->rWheelRb->transform().position(), 0.5f},
        {body + glm::vec3(0.0f, 1.0f, 0.0f), kAirborneRay},
    };
    // The sweep starts at the same point as the airborne ray, 1 m above the body.
    const glm::vec3 pivot = body + glm::vec3(0.0f, 1.0f, 0.0f);
    // Only the bike's yaw turns the offset, so leaning or pitching does not move the camera
    // target. At zero yaw the target is 2.4 m above the body and 6.5 m back along z.
    const glm::vec3 wanted =
        body + engine::AngleAxis(engine::EulerYaw(moto->transform().rotation()), {0.0f, 1.0f, 0.0f}) *
                   glm::vec3(0.0f, 2.4f, -6.5f);
    // Default settings, from which Bullet's side takes its radius and layers. ClearCameraPosition
    // is called without settings, so its own defaults have to agree with these for the comparison
    // to be fair.
    const engine::CameraClearanceSettings clearance;

    engine::detail::QueryFilter rayFilter;
    rayFilter.layerMask = static_cast<std::uint32_t>(engine::Physics::DefaultRaycastLayers);
    engine::detail::QueryFilter sweepFilter;
    sweepFilter.layerMask = static_cast<std::uint32_t>(clearance.layerMask);
    sweepFilter.hitTriggers = false;
    btDiscreteDynamicsWorld& world = harness.world();
    btSphereShape probe(clearance.radius);
    // The same rotation at both ends makes the sweep a pure translation.
    const btQuaternion still = btQuaternion::getIdentity();

    // The four times are overwritten in each iteration, so the counters show the last one, while
    // hits keeps adding up.
    double gameRay = 0, bulletRay = 0, gameSweep = 0, bulletSweep = 0;
    int hits = 0;
    for (auto _ : state) {
        gameRay = NanosPer(kRounds * static_cast<int>(rays.size()), [&] {
            engine::RaycastHit hit;
            for (int i = 0; i < kRounds; ++i) {
                for (const auto& [from, length] : rays) hits += engine::Physics::Raycast(from, down, hit, length);
            }
        });
        bulletRay = NanosPer(kRounds * static_cast<int>(rays.size()), [&] {
            for (int i = 0; i < kRounds; ++i) {
                for (const auto& [from, length] : rays) {
                    // A new callback for each ray, because it remembers the closest hit so far and
                    // would cut the next ray short. A wheel ray ends 0.5 m below its start.
                    FilteredRay cb(Bt(from), Bt(from + down * length), rayFilter);
                    world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
                    hits += cb.hasHit();
                }
            }
        });
        gameSweep = NanosPer(kRounds, [&] {
            // Counts the sweeps that had to move the camera away from where it was wanted.
            for (int i = 0; i < kRounds; ++i) hits += engine::ClearCameraPosition(pivot, wanted) != wanted;
        });
        bulletSweep = NanosPer(kRounds, [&] {
            for (int i = 0; i < kRounds; ++i) {
                FilteredSweep cb(Bt(pivot), Bt(wanted), sweepFilter);
                world.convexSweepTest(&probe, btTransform(still, Bt(pivot)), btTransform(still, Bt(wanted)), cb);
                hits += cb.hasHit();
            }
        });
        // The reported time is one engine ray plus one engine sweep, converted from nanoseconds to
        // seconds. Bullet's times appear only in the counters.
        state.SetIterationTime((gameRay + gameSweep) * 1e-9);
    }
    // Using the sum of all results keeps the compiler from dropping queries whose answers nobody
    // reads.
    benchmark::DoNotOptimize(hits);
    state.counters["ray_ns"] = gameRay;
    state.counters["bullet_ray_ns"] = bulletRay;
    // Above 1 the engine is slower than Bullet: 300 ns against 200 ns gives 1.5.
    state.counters["ray_vs_bullet"] = gameRay / bulletRay;
    state.counters["sweep_ns"] = gameSweep;
    state.counters["bullet_sweep_ns"] = bulletSweep;
    state.counters["sweep_vs_bullet"] = gameSweep / bulletSweep;
}

}  // namespace

BENCHMARK_CAPTURE(BM_QueriesVsBullet, TestRide, std::string("TestRide"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QueriesVsBullet, Arena, std::string("Arena"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QueriesVsBullet, OpenWorld, std::string("OpenWorld"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
