/*
 * Measures how the collector interacts with the heap by allocating many small blocks, freeing them
 * and reading memory before and after. One test reads the collector's own count of bytes in use;
 * the others read the process's resident memory, which can stay high after a free until the
 * allocator gives pages back. The collection mode and the time slice are process-wide settings, so
 * the tests put them back when they finish.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/device/MemoryCollector.h"

using namespace engine;

namespace {

constexpr std::int64_t MiB = 1024 * 1024;

// Resident memory of this process (bytes).
std::int64_t Resident() {
    // The first two fields of statm are total and resident size, both counted in pages, hence the
    // multiplication by the page size.
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Many small blocks, as game objects make: they live in the heap, not in their own mappings.
struct Garbage {
    explicit Garbage(std::int64_t bytes) {
        // A size that is not a multiple of kBlock is rounded up to the next whole block.
        for (std::int64_t made = 0; made < bytes; made += kBlock) {
            blocks.emplace_back(new char[kBlock]);
            // Writing to the block makes the kernel back its pages with real memory; untouched
            // pages would not show up in Resident().
            std::memset(blocks.back().get(), 1, kBlock);
        }
    }
    static constexpr std::int64_t kBlock = 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
};

class GarbageCollectorTest : public ::testing::Test {
protected:
    // Starts from a collected heap, so memory freed by an earlier test does not blur the
    // measurements.
    void SetUp() override { GarbageCollector::Collect(); }
    void TearDown() override { GarbageCollector::SetGCMode(GarbageCollector::Mode::Enabled); }
};

// What the process holds from the system; the address sanitizer keeps freed memory in its own
// quarantine, so these measure only the plain allocator.
class ReturnedMemoryTest : public GarbageCollectorTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The skip returns from SetUp at once and keeps the test body from running.
        GTEST_SKIP() << "the address sanitizer holds freed memory in its quarantine";
#endif
        GarbageCollectorTest::SetUp();
    }
};

TEST_F(GarbageCollectorTest, BytesInUseFollowAllocations) {
    std::int64_t before = GarbageCollector::GetTotalMemory();
    auto garbage = std::make_unique<Garbage>(32 * MiB);
    EXPECT_GE(GarbageCollector::GetTotalMemory() - before, 32 * MiB);
    garbage.reset();
    // The slack of 2 MiB allows for small allocations that outlive the garbage.
    EXPECT_LT(GarbageCollector::GetTotalMemory() - before, 2 * MiB);
}

TEST_F(ReturnedMemoryTest, WithAutomaticCollectionOffOnlyACollectionReturnsFreedMemory) {
    struct Case {
        GarbageCollector::Mode mode;
        bool returnedOnFree;
    };
    for (Case c : {Case{GarbageCollector::Mode::Disabled, false}, Case{GarbageCollector::Mode::Manual, false},
                   Case{GarbageCollector::Mode::Enabled, true}}) {
        GarbageCollector::SetGCMode(c.mode);
        EXPECT_EQ(GarbageCollector::GCMode(), c.mode);
        auto garbage = std::make_unique<Garbage>(64 * MiB);
        // Read while the blocks are still alive, so later readings subtracted from it give the
        // amount returned.
        std::int64_t full = Resident();
        garbage.reset();
        std::int64_t afterFree = Resident();
        EXPECT_EQ(full - afterFree > 32 * MiB, c.returnedOnFree) << "mode " << static_cast<int>(c.mode);
        // In Enabled mode the free has already returned the memory, so the check below holds there
        // whatever this call adds.
        GarbageCollector::Collect(0);
        EXPECT_GT(full - Resident(), 32 * MiB) << "mode " << static_cast<int>(c.mode);
    }
}

TEST_F(ReturnedMemoryTest, IncrementalStepWithABudgetReturnsFreedMemory) {
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    auto garbage = std::make_unique<Garbage>(64 * MiB);
    std::int64_t full = Resident();
    garbage.reset();

    // The result tells whether work is left: true here, as nothing was done, and false once the
    // budgeted step has finished.
    EXPECT_TRUE(GarbageCollector::CollectIncremental(0));  // no budget, no work
    EXPECT_LT(full - Resident(), 32 * MiB);
    EXPECT_FALSE(GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds()));
    EXPECT_GT(full - Resident(), 32 * MiB);
}

TEST_F(ReturnedMemoryTest, AStepPacedByTheConfiguredSliceWorksOnlyWithABudget) {
    EXPECT_EQ(GarbageCollector::incrementalTimeSliceNanoseconds(), 3'000'000u);
    EXPECT_TRUE(GarbageCollector::isIncremental());
    // With automatic collection off, freeing returns nothing by itself, so any drop in resident
    // memory comes from the step under test.
    GarbageCollector::SetGCMode(GarbageCollector::Mode::Disabled);
    struct Case {
        std::uint64_t slice;
        bool workLeft;
    } const cases[] = {{0, true}, {1'000'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slice);
        GarbageCollector::SetIncrementalTimeSliceNanoseconds(c.slice);
        auto garbage = std::make_unique<Garbage>(64 * MiB);
        std::int64_t full = Resident();
        garbage.reset();
        EXPECT_EQ(GarbageCollector::CollectIncremental(GarbageCollector::incrementalTimeSliceNanoseconds()), c.workLeft);
        EXPECT_EQ(full - Resident() > 32 * MiB, !c.workLeft);
        // The zero slice leaves its 64 MiB unreturned; collecting here keeps that out of the next
        // case's readings.
        GarbageCollector::Collect();
    }
    // TearDown restores only the mode, so the slice goes back here to the value checked at the
    // top.
    GarbageCollector::SetIncrementalTimeSliceNanoseconds(3'000'000);
}

}  // namespace
