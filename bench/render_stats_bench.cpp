// What the renderer draws per frame in each scene while the player rides: draw calls (sky,
// shadow map, scene, UI) and triangles, medians over a second of frames, with the frame's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/render/RenderModule.h"
#include "support/Median.h"
#include "support/SceneHarness.h"

namespace {

using benchsupport::Median;
using benchsupport::SceneHarness;

// Rides the scene with a renderer, and after each step collects the frame's time and the
// renderer's counts. Medians keep a single slow frame from shifting the result.
void BM_RenderedFrame(benchmark::State& state, const std::string& scene) {
    SceneHarness harness(scene, true);
    // Without a renderer there are no stats to read, so the benchmark is marked as skipped and
    // left before its loop starts.
    if (!harness.renderer()) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    // These steps run before sampling, so loading and first-use costs stay out of the medians.
    for (int i = 0; i < 100; ++i) harness.RideStep();
    std::vector<double> draws, triangles, frameMs;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            // The time spans the whole ride step, so it includes the simulation as well as the
            // drawing.
            const auto start = std::chrono::steady_clock::now();
            harness.RideStep();
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // The stats are read after the step they describe and outside the timed span.
            draws.push_back(harness.renderer()->stats().drawCalls);
            triangles.push_back(static_cast<double>(harness.renderer()->stats().triangles));
        }
        // Milliseconds to the seconds the library expects.
        state.SetIterationTime(Median(frameMs) * 1e-3);
    }
    state.counters["draw_calls"] = Median(draws);
    state.counters["triangles"] = Median(triangles);
    state.counters["frame_ms"] = Median(frameMs);
}

}  // namespace

BENCHMARK_CAPTURE(BM_RenderedFrame, TestRide, std::string("TestRide"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderedFrame, Arena, std::string("Arena"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderedFrame, OpenWorld, std::string("OpenWorld"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderedFrame, MainMenu, std::string("MainMenu"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
