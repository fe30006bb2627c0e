// One fixed step of each ridden scene against Bullet alone stepping the same bodies: the game
// rides a second of 50 one-step frames, recording what each step handed to Bullet, then a
// mirror world steps those same steps from the same states with the same forces and joint
// drives. Each repetition pairs the two; the counters are medians over the repetitions. The
// fixed step is FixedUpdate, the physics step with its contacts and callbacks, and fixed-step
// routines; the frame around it is reported beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/BulletMirror.h"
#include "support/Median.h"
#include "support/SceneHarness.h"

namespace {

using benchsupport::BulletMirror;
using benchsupport::SceneHarness;
using benchsupport::StepRecorder;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpSteps = 150;   // get on, set off and reach speed
constexpr int kStepsPerRepetition = 50;
constexpr int kRepetitions = 9;

void BM_FixedStepVsBullet(benchmark::State& state, const std::string& scene) {
    SceneHarness harness(scene);
    for (int i = 0; i < kWarmUpSteps; ++i) harness.RideStep();
    if (!harness.riding()) {
        state.SkipWithError("nobody rides");
        return;
    }
    std::vector<double> game, frame, bullet, ratio, frameRatio, gameContacts, bulletContacts, gameTick, bulletTick;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions * 2 && static_cast<int>(ratio.size()) < kRepetitions; ++r) {
            BulletMirror mirror(harness.world());
            std::vector<benchsupport::StepInput> steps;
            Clock::duration frames{};
            std::chrono::nanoseconds fixed{};
            std::chrono::nanoseconds tickInGame{};
            {
                StepRecorder recorder(harness.world(), kStepsPerRepetition);
                const auto fixedBefore = harness.engine().fixedStepTime();
                const auto start = Clock::now();
                for (int i = 0; i < kStepsPerRepetition; ++i) harness.RideStep();
                frames = Clock::now() - start - recorder.spent();
                fixed = harness.engine().fixedStepTime() - fixedBefore - recorder.spent();
                steps = recorder.Take();
                tickInGame = recorder.tickTime();
            }
            // Bodies came or went meanwhile (a bike spawned, a rider thrown off): not the same bodies.
            if (!mirror.Matches(harness.world()) || steps.size() != static_cast<std::size_t>(kStepsPerRepetition)) continue;
            const double gameMicros = std::chrono::duration<double, std::micro>(fixed).count() / kStepsPerRepetition;
            const double frameMicros = std::chrono::duration<double, std::micro>(frames).count() / kStepsPerRepetition;
            const double bulletMicros =
                std::chrono::duration<double, std::micro>(mirror.Replay(steps, static_cast<float>(SceneHarness::kStep))).count() /
                kStepsPerRepetition;
            auto perStep = [](std::chrono::nanoseconds t) {
                return std::chrono::duration<double, std::micro>(t).count() / kStepsPerRepetition;
            };
            gameTick.push_back(perStep(tickInGame));
            bulletTick.push_back(perStep(mirror.tickTime()));
            gameContacts.push_back(BulletMirror::ContactPoints(harness.world()));
            bulletContacts.push_back(mirror.contactPoints());
            game.push_back(gameMicros);
            frame.push_back(frameMicros);
            bullet.push_back(bulletMicros);
            ratio.push_back(gameMicros / bulletMicros);
            frameRatio.push_back(frameMicros / bulletMicros);
        }
        state.SetIterationTime(benchsupport::Median(game) * 1e-6);
    }
    if (ratio.empty()) {
        state.SkipWithError("the bodies changed in every repetition");
        return;
    }
    state.counters["step_us"] = benchsupport::Median(game);
    state.counters["bullet_us"] = benchsupport::Median(bullet);
    state.counters["vs_bullet"] = benchsupport::Median(ratio);
    // The whole frame around the step (Update, LateUpdate, rig, cameras; no rendering headless).
    state.counters["frame_us"] = benchsupport::Median(frame);
    state.counters["frame_vs_bullet"] = benchsupport::Median(frameRatio);
    // Bullet's own single step (collisions, solver, integration) inside the game's step and in the
    // mirror's, timed alike: the same work, slower in the game by what its frame evicts from the
    // caches between steps.
    state.counters["tick_in_game_us"] = benchsupport::Median(gameTick);
    state.counters["tick_alone_us"] = benchsupport::Median(bulletTick);
    // Contact points after the last step: the mirror meets what the game meets.
    state.counters["contacts"] = benchsupport::Median(gameContacts);
    state.counters["mirror_contacts"] = benchsupport::Median(bulletContacts);
    state.counters["bikes"] = harness.bikes();
    state.counters["bodies"] = BulletMirror(harness.world()).bodyCount();
}

}  // namespace

BENCHMARK_CAPTURE(BM_FixedStepVsBullet, TestRide, std::string("TestRide"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FixedStepVsBullet, Arena, std::string("Arena"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FixedStepVsBullet, OpenWorld, std::string("OpenWorld"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
