// Ten minutes of the city, headless, with memory pacing on: the paced steps run, a load spike
// above the high-water mark gets a full collection every frame it lasts, and the heap in use at
// the end is where it was at the start (both printed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "ads/GarbageMemoryManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/device/MemoryCollector.h"
#include "CityRide.h"

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

class MemorySoakTest : public scenetest::CityRide {
protected:
    ~MemorySoakTest() override { engine::GarbageCollector::SetGCMode(engine::GarbageCollector::Mode::Enabled); }

    static GarbageMemoryManager* Pacing() {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<GarbageMemoryManager>()) return p;
        }
        return nullptr;
    }
};

TEST_F(MemorySoakTest, TenMinutesInTheCityKeepTheHeapFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in its quarantine";
#endif
    GarbageMemoryManager* pacing = Pacing();
    ASSERT_NE(pacing, nullptr) << "the city paces memory collection";
    EXPECT_EQ(engine::GarbageCollector::GCMode(), engine::GarbageCollector::Mode::Disabled);
    ASSERT_TRUE(GetOnFreeBike());
    // A minute of riding about settles the heap; the soak is measured from there.
    for (int lap = 0; lap < 4; ++lap) {
        Throttle(true);
        Steer(lap % 2 ? 0.6f : -0.6f);
        Run(5.0);
        StopBike();
    }
    Run(60.0);
    const std::int64_t start = engine::GarbageCollector::GetTotalMemory();
    const long long stepsAtStart = pacing->incrementalSteps;

    Run(270.0);
    // A load spike: small blocks, as a scene's objects would be, past the high-water mark.
    {
        std::vector<std::unique_ptr<char[]>> spike;
        for (std::int64_t made = 0; made < GarbageMemoryManager::kHighWater + 16 * MiB; made += 4096) {
            spike.emplace_back(new char[4096]);
            std::memset(spike.back().get(), 1, 4096);
        }
        const long long fullBefore = pacing->fullCollections;
        Tick(30);
        EXPECT_EQ(pacing->fullCollections - fullBefore, 30) << "a full collection every frame above the mark";
    }
    Tick();
    const long long fullAfterSpike = pacing->fullCollections;
    EXPECT_GT(pacing->nextCollectAt, 0) << "the drop set the next step's level";
    Run(120.0);
    // Slow growth, a mebibyte a second held: a paced step once 8 MiB more are in use.
    {
        const long long stepsBefore = pacing->incrementalSteps;
        std::vector<std::unique_ptr<char[]>> growth;
        for (int second = 0; second < 12; ++second) {
            for (int k = 0; k < 256; ++k) {
                growth.emplace_back(new char[4096]);
                std::memset(growth.back().get(), 2, 4096);
            }
            Run(1.0);
        }
        EXPECT_GT(pacing->incrementalSteps, stepsBefore);
    }
    Run(168.0);
    const std::int64_t end = engine::GarbageCollector::GetTotalMemory();
    std::cout << "heap in use at start " << start << " bytes, at end " << end << " bytes; " << pacing->incrementalSteps
              << " paced steps, " << pacing->fullCollections << " full collections" << std::endl;
    RecordProperty("heapAtStart", std::to_string(start));
    RecordProperty("heapAtEnd", std::to_string(end));

    EXPECT_GT(stepsAtStart, 0);
    EXPECT_EQ(pacing->fullCollections, fullAfterSpike) << "none once the heap is back below the mark";
    EXPECT_LT(std::abs(end - start), 2 * MiB);
}

}  // namespace
