#pragma once
// Paces memory collection itself: automatic collection goes off for the whole process at start,
// then each frame a small incremental step runs once 8 MiB more are in use than after the last
// drop, and a full collection runs whenever more than 128 MiB are in use.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/device/MemoryCollector.h"

class GarbageMemoryManager : public engine::Component {
public:
    static constexpr std::int64_t kCollectAfterAllocating = 8 * 1024 * 1024;  // Growth after a drop (bytes)
    static constexpr std::int64_t kHighWater = 128 * 1024 * 1024;             // Full collection above (bytes)

    // What the pacing drives; the platform's collector unless a test puts a fake in.
    class Collector {
    public:
        virtual ~Collector() = default;
        virtual void SetGCMode(engine::GarbageCollector::Mode mode) = 0;
        virtual std::int64_t GetTotalMemory() = 0;
        virtual void Collect(int generation) = 0;
        virtual bool CollectIncremental(std::uint64_t nanoseconds) = 0;
        virtual std::uint64_t incrementalTimeSliceNanoseconds() = 0;
    };
    static Collector& PlatformCollector();

    Collector* collector = &PlatformCollector();

    std::int64_t lastFrameMemory = 0;  // In use at the end of the previous frame (bytes)
    std::int64_t nextCollectAt = 0;    // Level at which the next incremental step runs (bytes)

    // Since start, for a run's summary.
    std::int64_t heapAtStart = -1;  // In use at the first frame (bytes)
    long long incrementalSteps = 0;
    long long fullCollections = 0;

    void Start() override;
    void Update() override;
};
