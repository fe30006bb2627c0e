// Cost of one fixed step of the test-ride scene with 1 and 8 ridden bikes, against Bullet
// stepping the same bodies with nothing around it; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BareBikeWorld.h"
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

// The same bodies in a bare Bullet world: ground, ramp and wall, and the bikes.
void BM_BulletAloneStep(benchmark::State& state) {
    benchsupport::BareBikeWorld world;
    world.AddStaticBox(btVector3(600.0f, 1.0f, 600.0f), btVector3(0.0f, -1.0f, 0.0f));
    world.AddStaticBox(btVector3(3.0f, 0.3f, 6.0f), btVector3(60.0f, 1.2f, 66.0f));
    world.AddStaticBox(btVector3(6.0f, 1.5f, 0.5f), btVector3(-60.0f, 1.5f, 60.0f));
    for (int i = 0; i < state.range(0); ++i) world.AddBike(btVector3(static_cast<float>(i) * 4.0f, 0.0f, 0.0f));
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
