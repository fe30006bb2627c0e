#include "platform/device/MemoryCollector.h"

#include <malloc.h>

#include <atomic>
#include <climits>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer replaces the allocator; ask it instead of glibc.
extern "C" {
std::size_t __sanitizer_get_current_allocated_bytes();
void __sanitizer_purge_allocator();
}
#endif

namespace engine {

namespace {
// glibc's own default: the top of the heap is given back once this much is free there.
constexpr int kDefaultTrimThreshold = 128 * 1024;

std::atomic<GarbageCollector::Mode> mode{GarbageCollector::Mode::Enabled};
std::atomic<std::uint64_t> timeSlice{3'000'000};

void ReturnFreedMemory() {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}
}  // namespace

GarbageCollector::Mode GarbageCollector::GCMode() { return mode; }

void GarbageCollector::SetGCMode(Mode m) {
    mode = m;
    // Setting the threshold also fixes glibc's mmap threshold at its default instead of letting
    // it grow; large blocks then always go straight back to the system when freed.
    mallopt(M_TRIM_THRESHOLD, m == Mode::Enabled ? kDefaultTrimThreshold : INT_MAX);
}

std::int64_t GarbageCollector::GetTotalMemory() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

void GarbageCollector::Collect(int /*generation*/) { ReturnFreedMemory(); }

bool GarbageCollector::CollectIncremental(std::uint64_t nanoseconds) {
    if (nanoseconds == 0) return true;
    ReturnFreedMemory();
    return false;
}

std::uint64_t GarbageCollector::incrementalTimeSliceNanoseconds() { return timeSlice; }

void GarbageCollector::SetIncrementalTimeSliceNanoseconds(std::uint64_t nanoseconds) { timeSlice = nanoseconds; }

}  // namespace engine
