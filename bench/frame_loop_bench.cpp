// Per-frame cost of the engine's frame loop with many live components.
#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// Fills an engine with components whose updates do almost nothing, so the time per tick is mostly
// the loop's own cost of reaching them.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void FixedUpdate() override { angle += 0.5f; }
    void Update() override { angle += 1.0f; }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    // One tick outside the timing keeps first-frame work out of the result.
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.counters["components"] = count;
}

}  // namespace

BENCHMARK(BM_FrameWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);
