// Memory pacing against a scripted collector: the call each frame makes for a sequence of
// memory levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/GarbageMemoryManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace {

constexpr std::int64_t MiB = 1024 * 1024;
using Mode = engine::GarbageCollector::Mode;

// Each frame's entry begins as "-" when the memory level is read and is overwritten if a
// collection follows. This relies on the manager reading the level once per frame and before it
// collects, as calls.back() needs an entry and levels is read without a bounds check.
class FakeCollector : public GarbageMemoryManager::Collector {
public:
    std::vector<std::int64_t> levels;  // memory in use, one per frame
    std::size_t frame = 0;
    std::vector<std::string> calls;     // one entry per frame: "step", "full" or "-"
    std::vector<Mode> modes;
    std::vector<std::uint64_t> budgets;

    void SetGCMode(Mode mode) override { modes.push_back(mode); }
    std::int64_t GetTotalMemory() override {
        calls.push_back("-");
        return levels[frame++];
    }
    void Collect(int generation) override {
        EXPECT_EQ(generation, 0);
        calls.back() = "full";
    }
    bool CollectIncremental(std::uint64_t nanoseconds) override {
        budgets.push_back(nanoseconds);
        calls.back() = "step";
        return false;
    }
    std::uint64_t incrementalTimeSliceNanoseconds() override { return 3'000'000; }
};

// Ticks once per level, then destroys the object and ticks again so that anything done on
// destruction is recorded too. The component holds a bare pointer to the local collector, so it
// must be gone before this function returns. The copy in out is taken last for the same reason.
std::vector<std::string> RunFrames(const std::vector<std::int64_t>& levels, FakeCollector* out = nullptr) {
    engine::Engine engine;
    FakeCollector collector;
    collector.levels = levels;
    engine::GameObject* object = engine::GameObject::Create("GarbageMemoryManager");
    object->AddComponent<GarbageMemoryManager>()->collector = &collector;
    for (std::size_t i = 0; i < levels.size(); ++i) engine.Tick(1.0 / 60.0);
    engine::Destroy(object);
    engine.Tick(1.0 / 60.0);
    if (out) *out = collector;
    return collector.calls;
}

TEST(GarbageMemoryManagerTest, EachFrameMakesTheCallItsMemoryLevelAsksFor) {
    struct Case {
        std::string name;
        std::vector<std::int64_t> levels;
        std::vector<std::string> calls;
    };
    // A drop sets a new base and the next step comes 8 MiB above it: 50 gives 58, and 100 gives
    // 108. Above 128 MiB the full collection wins even when the level has just fallen, as from 200
    // to 129.
    const Case cases[] = {
        {"rising without a drop steps every frame", {40 * MiB, 41 * MiB, 45 * MiB, 60 * MiB}, {"step", "step", "step", "step"}},
        {"after a drop to 50 MiB the next step waits for 58 MiB",
         {60 * MiB, 50 * MiB, 55 * MiB, 58 * MiB - 1, 58 * MiB, 59 * MiB},
         {"step", "-", "-", "-", "step", "step"}},
        {"exactly the high-water mark is not above it", {128 * MiB, 128 * MiB}, {"step", "step"}},
        {"above the mark a full collection runs every frame until it falls",
         {128 * MiB + 1, 200 * MiB, 129 * MiB, 100 * MiB, 107 * MiB, 108 * MiB},
         {"full", "full", "full", "-", "-", "step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c.levels), c.calls);
    }
}

TEST(GarbageMemoryManagerTest, AutomaticCollectionGoesOffOnceAndStaysOffAndStepsUseTheWholeSlice) {
    FakeCollector seen;
    // The levels rise, so both frames step, and each step must be given the slice of 3,000,000 ns
    // that the collector reports.
    RunFrames({10 * MiB, 11 * MiB}, &seen);
    EXPECT_EQ(seen.modes, std::vector<Mode>{Mode::Disabled});  // also not switched back on destroy
    EXPECT_EQ(seen.budgets, (std::vector<std::uint64_t>{3'000'000, 3'000'000}));
}

}  // namespace
