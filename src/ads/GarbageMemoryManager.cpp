#include "ads/GarbageMemoryManager.h"

namespace {

class PlatformMemoryCollector final : public GarbageMemoryManager::Collector {
public:
    void SetGCMode(engine::GarbageCollector::Mode mode) override { engine::GarbageCollector::SetGCMode(mode); }
    std::int64_t GetTotalMemory() override { return engine::GarbageCollector::GetTotalMemory(); }
    void Collect(int generation) override { engine::GarbageCollector::Collect(generation); }
    bool CollectIncremental(std::uint64_t nanoseconds) override { return engine::GarbageCollector::CollectIncremental(nanoseconds); }
    std::uint64_t incrementalTimeSliceNanoseconds() override { return engine::GarbageCollector::incrementalTimeSliceNanoseconds(); }
};

}  // namespace

GarbageMemoryManager::Collector& GarbageMemoryManager::PlatformCollector() {
    static PlatformMemoryCollector collector;
    return collector;
}

void GarbageMemoryManager::Start() {
    // For the whole process: nothing switches it back on, also not when this goes away.
    collector->SetGCMode(engine::GarbageCollector::Mode::Disabled);
}

void GarbageMemoryManager::Update() {
    const std::int64_t mem = collector->GetTotalMemory();
    if (heapAtStart < 0) heapAtStart = mem;
    if (mem < lastFrameMemory) nextCollectAt = mem + kCollectAfterAllocating;  // a collection took place
    if (mem > kHighWater) {
        collector->Collect(0);
        fullCollections++;
    } else if (mem >= nextCollectAt) {
        // One step within the collector's own time slice. (Dividing the slice by a million, as
        // if it were in milliseconds, would leave a budget of a few nanoseconds.)
        collector->CollectIncremental(collector->incrementalTimeSliceNanoseconds());
        incrementalSteps++;
    }
    lastFrameMemory = mem;
}
